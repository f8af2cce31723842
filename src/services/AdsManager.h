#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "services/AdPlacement.h"
#include "services/ServiceCall.h"

namespace salvo {

// The game's ad service. This build has no ad network: by default nothing ever fills, so no
// banner shows, no interstitial is ready and no rewarded video is available (a continue is
// then granted without one). Fill can be switched on to play an ad that shows and closes by
// itself one frame later, with the callbacks a real network would give, in the same order.
class AdsManager : public engine::Component {
 public:
  engine::Event<> OnBannerHid;
  engine::Event<> OnBannerShowed;
  engine::Event<> OnInterstitialAdClosedEvent;
  engine::Event<const std::string&> OnInterstitialAdShowSucceededEvent;
  engine::Event<const AdPlacement&> OnRewardedVideoAdRewardedEvent;
  engine::Event<> OnRewardedVideoAdClosedEvent;

  void Init();
  void ShowTopBanner(bool isSmart);
  void ShowBottomBanner(bool isSmart);
  void HideBanner();
  void DisableAds();
  bool IsInterstitialReady() const { return _isAdsAvailable && _interstitialFill; }
  void ShowInterstitial(const std::string& placement);
  bool IsRewardedVideoAvailable() const { return _isAdsAvailable && _rewardedFill; }
  void ShowRewardedVideo(const std::string& adType);
  void InterstitialAdShowSucceededEvent() { OnInterstitialAdShowSucceededEvent(_currentPlacement); }

  // Whether the stand-in network fills requests (both off by default).
  void SetFill(bool interstitial, bool rewarded) {
    _interstitialFill = interstitial;
    _rewardedFill = rewarded;
  }
  bool IsAdsAvailable() const { return _isAdsAvailable; }
  bool BannerState() const { return _bannerState; }
  const std::vector<ServiceCall>& Calls() const { return _calls; }

  void Update() override;

 private:
  void Record(ServiceCall call);

  std::string _currentPlacement;
  bool _isAdsAvailable = true;
  bool _bannerState = false;
  bool _interstitialFill = false;
  bool _rewardedFill = false;
  std::vector<std::function<void()>> _pending;  // callbacks of the ad on screen, next frame
  std::vector<ServiceCall> _calls;
};

}  // namespace salvo
