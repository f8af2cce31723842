#include "services/AdsManager.h"

#include <utility>

#include "util/Logger.h"

namespace salvo {

void AdsManager::Init() {
  Record({"Init", {}});
}

void AdsManager::ShowTopBanner(bool isSmart) {
  Record({"ShowTopBanner", {isSmart ? "true" : "false"}});
  _bannerState = true;  // wanted; no banner ever loads here, so nothing is displayed
}

void AdsManager::ShowBottomBanner(bool isSmart) {
  Record({"ShowBottomBanner", {isSmart ? "true" : "false"}});
  _bannerState = true;
}

void AdsManager::HideBanner() {
  Record({"HideBanner", {}});
  OnBannerHid();
  _bannerState = false;
}

void AdsManager::DisableAds() {
  Record({"DisableAds", {}});
  _isAdsAvailable = false;
}

void AdsManager::ShowInterstitial(const std::string& placement) {
  Record({"ShowInterstitial", {placement}});
  _currentPlacement = placement;
  if (!IsInterstitialReady()) return;
  _pending.push_back([this] {
    InterstitialAdShowSucceededEvent();
    OnInterstitialAdClosedEvent();
  });
}

void AdsManager::ShowRewardedVideo(const std::string& adType) {
  Record({"ShowRewardedVideo", {adType}});
  if (!IsRewardedVideoAvailable()) return;
  _pending.push_back([this, adType] {
    OnRewardedVideoAdRewardedEvent(AdPlacement{adType, "continue", 1});
    OnRewardedVideoAdClosedEvent();
  });
}

void AdsManager::Update() {
  if (_pending.empty()) return;
  std::vector<std::function<void()>> due;
  due.swap(_pending);
  for (auto& callback : due)
    callback();
}

void AdsManager::Record(ServiceCall call) {
  Logger::Log(Logger::Level::Info, [&] { return "Ads: " + call.ToString(); });
  _calls.push_back(std::move(call));
}

}  // namespace salvo
