#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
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
  // Whether the stand-in fills banner requests (off by default): a filled banner shows on the
  // next frame as `bannerView`, a strip at the top or bottom of the safe area, and says so
  // with OnBannerShowed, as a network's banner would.
  void SetBannerFill(bool fill) { _bannerFill = fill; }
  // The ad network's own id of the player: the backend's user id, once the visit gave it.
  void SetDynamicUserId(const std::string& userId) { _dynamicUserId = userId; }
  const std::string& DynamicUserId() const { return _dynamicUserId; }
  void SetBannerView(engine::GameObject* bannerView) { _bannerView = bannerView; }
  // Screen pixels of the top (bottom) banner on screen, 0 when none shows there.
  float TopBannerHeight() const;
  float BottomBannerHeight() const;
  // The stand-in's strip: a 50 dp banner on a device, as a network's is. A desktop window
  // stands for a phone of its shape, so its banner takes the share of the screen a phone's
  // does (88 units of the 720 x 1280 design, scaled as the screens are) instead of 50 px at
  // the desktop's 96 dpi, a third of it.
  static constexpr float BANNER_HEIGHT_DP = 50.0f;
  static constexpr float BANNER_DESIGN_HEIGHT = 88.0f;
  static constexpr float DESIGN_WIDTH = 720.0f;
  static constexpr float DESIGN_HEIGHT = 1280.0f;
  float BannerHeight() const;
  // Puts the banner's strip where the screen's safe area has it now.
  void PlaceBannerView();
  bool IsAdsAvailable() const { return _isAdsAvailable; }
  bool BannerState() const { return _bannerState; }
  const std::vector<ServiceCall>& Calls() const { return _calls; }

  void Update() override;

 private:
  void Record(ServiceCall call);
  void LoadBanner(bool top);

  std::string _currentPlacement;
  bool _isAdsAvailable = true;
  bool _bannerState = false;
  bool _interstitialFill = false;
  bool _rewardedFill = false;
  bool _bannerFill = false;
  std::string _dynamicUserId;
  bool _bannerShown = false;  // a filled banner is on screen
  bool _bannerAtTop = true;
  int _bannerRequest = 0;  // a later request or a hide overrides a load still on its way
  engine::Ref<engine::GameObject> _bannerView;
  std::vector<std::function<void()>> _pending;  // callbacks of the ad on screen, next frame
  std::vector<ServiceCall> _calls;
};

}  // namespace salvo
