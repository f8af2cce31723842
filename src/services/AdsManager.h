#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscriptions.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "services/AdPlacement.h"
#include "services/BannerData.h"
#include "services/HouseAdNetwork.h"
#include "services/ServiceCall.h"

namespace engine {
class Button;
}

namespace salvo {

class Configs;

// The game's one contact with the ad network (HouseAdNetwork): starts it with the platform's
// app key, loads and shows interstitials and rewarded videos, shows and hides the one banner,
// and turns the network's callbacks into its own events for the mediator.
class AdsManager : public engine::Component {
 public:
  // Interstitial loads that fail in a row before no more are asked for (until one is shown).
  static constexpr int MAX_INTERSTITIAL_LOAD_FAILURES = 3;

  engine::Event<> OnBannerHid;
  engine::Event<> OnBannerShowed;
  engine::Event<> OnInterstitialAdClosedEvent;
  engine::Event<const std::string&> OnInterstitialAdShowSucceededEvent;
  engine::Event<const HouseAdNetwork::AdError&> OnInterstitialAdLoadFailedEvent;
  engine::Event<const AdPlacement&> OnRewardedVideoAdRewardedEvent;
  engine::Event<> OnRewardedVideoAdClosedEvent;

  void Setup(const Configs* configs, HouseAdNetwork* network);

  void Init();
  void ShowTopBanner(bool isSmart);
  void ShowBottomBanner(bool isSmart);
  void HideBanner();
  bool IsInterstitialReady() const;
  void ShowInterstitial(const std::string& placement);
  bool IsRewardedVideoAvailable() const;
  void ShowRewardedVideo(const std::string& adType);
  void DisableAds();
  void InterstitialAdShowSucceededEvent();

  // The ad network's own id of the player: the backend's user id, once the visit gave it.
  void SetDynamicUserId(const std::string& userId) { _dynamicUserId = userId; }
  const std::string& DynamicUserId() const { return _dynamicUserId; }
  // Screen pixels of the banner on screen at the top (bottom), 0 when none shows there.
  float TopBannerHeight() const;
  float BottomBannerHeight() const;
  // Puts the banner where the screen's safe area has it now.
  void PlaceBannerView();
  // A full-screen ad is on screen, and its close button once it can be closed (the built-in
  // player closes ads as a person would).
  bool IsShowingAd() const;
  engine::Button* AdCloseButton() const;

  bool IsAdsAvailable() const { return _isAdsAvailable; }
  bool BannerState() const { return _bannerState; }
  bool BannerLoaded() const { return _bannerLoaded; }
  HouseAdNetwork* Network() const { return _network.Get(); }
  const std::vector<ServiceCall>& Calls() const { return _calls; }

  void OnDisable() override;

 private:
  void ShowBanner(const BannerData& bannerData, bool isSmart);
  void DisplayBanner();
  void InterstitialAdClosedEvent();
  void InterstitialAdLoadFailedEvent(const HouseAdNetwork::AdError& error);
  void RewardedVideoAdRewardedEvent(const AdPlacement& placement);
  void RewardedVideoAdClosedEvent();
  void BannerAdLoadedEvent();
  void BannerAdLoadFailedEvent(const HouseAdNetwork::AdError& error);
  void Record(ServiceCall call);

  const Configs* _configs = nullptr;
  engine::Ref<HouseAdNetwork> _network;
  engine::Subscriptions _networkEvents;
  std::string _currentPlacement;
  bool _bannerLoaded = false;
  bool _isAdsAvailable = true;
  bool _bannerState = false;
  int _interstitialLoadFailures = 0;
  std::string _dynamicUserId;
  std::vector<ServiceCall> _calls;
};

}  // namespace salvo
