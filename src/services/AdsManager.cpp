#include "services/AdsManager.h"

#include <algorithm>

#include <utility>

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "util/Logger.h"

namespace salvo {

void AdsManager::Init() {
  Record({"Init", {}});
}

void AdsManager::ShowTopBanner(bool isSmart) {
  Record({"ShowTopBanner", {isSmart ? "true" : "false"}});
  _bannerState = true;  // wanted; without fill no banner ever loads here
  LoadBanner(true);
}

void AdsManager::ShowBottomBanner(bool isSmart) {
  Record({"ShowBottomBanner", {isSmart ? "true" : "false"}});
  _bannerState = true;
  LoadBanner(false);
}

void AdsManager::LoadBanner(bool top) {
  const int request = ++_bannerRequest;
  if (!_isAdsAvailable || !_bannerFill) return;
  _pending.push_back([this, top, request] {
    if (request != _bannerRequest) return;
    _bannerShown = true;
    _bannerAtTop = top;
    PlaceBannerView();
    OnBannerShowed();
  });
}

float AdsManager::BannerHeight() const {
  const engine::Screen& screen = engine().screen;
  if (screen.Profile()) return BANNER_HEIGHT_DP * screen.Dpi() / 160.0f;
  const float scale = std::min(static_cast<float>(screen.Width()) / DESIGN_WIDTH,
                               static_cast<float>(screen.Height()) / DESIGN_HEIGHT);
  return BANNER_DESIGN_HEIGHT * scale;
}

float AdsManager::TopBannerHeight() const {
  if (!_bannerShown || !_bannerAtTop) return 0.0f;
  return BannerHeight();
}

float AdsManager::BottomBannerHeight() const {
  if (!_bannerShown || _bannerAtTop) return 0.0f;
  return BannerHeight();
}

void AdsManager::PlaceBannerView() {
  engine::GameObject* view = _bannerView.Get();
  if (!view) return;
  view->SetActive(_bannerShown);
  engine::RectTransform* rect = view->GetComponent<engine::RectTransform>();
  const engine::Screen& screen = engine().screen;
  const float h = static_cast<float>(screen.Height());
  if (!_bannerShown || !rect || !(h > 0.0f)) return;
  const engine::Rect safe = screen.SafeArea();
  const float strip = BannerHeight();
  const float bottom = _bannerAtTop ? safe.y + safe.height - strip : safe.y;
  rect->SetAnchors({0.0f, bottom / h}, {1.0f, (bottom + strip) / h});
  rect->SetSizeDelta({});
  rect->SetAnchoredPosition({});
}

void AdsManager::HideBanner() {
  Record({"HideBanner", {}});
  ++_bannerRequest;
  _bannerShown = false;
  PlaceBannerView();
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
