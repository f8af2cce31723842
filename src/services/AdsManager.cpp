/*
 * Stands between the game and HouseAdNetwork: requests go down as direct calls, and the network's
 * events come back through handlers that update the banner and retry state before raising this
 * class's own events. Setup has to come before Init, which does nothing further without a network
 * and configs. The banner is governed by two flags, one for whether the game wants it and one for
 * whether the network holds one, and it is displayed once both are true. Requests are also
 * recorded in _calls, even when there is no network to carry them out.
 */
#include "services/AdsManager.h"

#include <utility>

#include "content/Configs.h"
#include "engine/Engine.h"
#include "util/Logger.h"

namespace salvo {

void AdsManager::Setup(const Configs* configs, HouseAdNetwork* network) {
  _configs = configs;
  _network = network;
}

void AdsManager::Init() {
  Record({"Init", {}});
  HouseAdNetwork* network = _network.Get();
  if (!network || !_configs) return;
  const bool android = engine().application.Platform() == "Android";
  const std::string& appKey = android ? _configs->AndroidAdAppKey() : _configs->IOSAdAppKey();
  network->Init(appKey, {HouseAdNetwork::AdUnit::REWARDED_VIDEO,
                         HouseAdNetwork::AdUnit::INTERSTITIAL, HouseAdNetwork::AdUnit::BANNER});
  network->ValidateIntegration();
  network->LoadInterstitial();
  using C = AdsManager;
  // Subscribing after LoadInterstitial loses nothing: the network queues its answer and delivers
  // it on a later frame.
  _networkEvents.Add(network->OnInterstitialAdClosed, this, &C::InterstitialAdClosedEvent);
  _networkEvents.Add(network->OnInterstitialAdShowSucceeded, this,
                     &C::InterstitialAdShowSucceededEvent);
  _networkEvents.Add(network->OnInterstitialAdLoadFailed, this, &C::InterstitialAdLoadFailedEvent);
  _networkEvents.Add(network->OnRewardedVideoAdRewarded, this, &C::RewardedVideoAdRewardedEvent);
  _networkEvents.Add(network->OnRewardedVideoAdClosed, this, &C::RewardedVideoAdClosedEvent);
  _networkEvents.Add(network->OnBannerAdLoaded, this, &C::BannerAdLoadedEvent);
  _networkEvents.Add(network->OnBannerAdLoadFailed, this, &C::BannerAdLoadFailedEvent);
}

// Init is the one place that subscribes, so after this no network event arrives until Init runs
// again.
void AdsManager::OnDisable() {
  _networkEvents.Clear();
}

void AdsManager::ShowTopBanner(bool isSmart) {
  Record({"ShowTopBanner", {isSmart ? "true" : "false"}});
  if (!_configs) return;
  ShowBanner(BannerData(_configs->TopBannerWidth(), _configs->TopBannerHeight(),
                        BannerData::Position::TOP),
             isSmart);
}

void AdsManager::ShowBottomBanner(bool isSmart) {
  Record({"ShowBottomBanner", {isSmart ? "true" : "false"}});
  if (!_configs) return;
  ShowBanner(BannerData(_configs->BottomBannerWidth(), _configs->BottomBannerHeight(),
                        BannerData::Position::BOTTOM),
             isSmart);
}

void AdsManager::ShowBanner(const BannerData& bannerData, bool isSmart) {
  HouseAdNetwork::BannerSize size{bannerData.Width(), bannerData.Height(), false};
  // A smart banner takes the adaptive size held by BannerData in place of the configured width and
  // height.
  if (isSmart) size = bannerData.BannerSize();
  // A loaded banner keeps the place it was loaded for.
  if (_bannerLoaded)
    DisplayBanner();
  else if (HouseAdNetwork* network = _network.Get())
    network->LoadBanner(size, bannerData.BannerPosition());
  // Remembers the wish while a load is under way; BannerAdLoadedEvent reads it to decide whether
  // to display what arrives.
  _bannerState = true;
}

void AdsManager::DisplayBanner() {
  if (!_isAdsAvailable || !_bannerLoaded) return;
  if (HouseAdNetwork* network = _network.Get()) network->DisplayBanner();
  // Raised after the network has displayed the banner, so a listener that asks for the banner
  // heights gets the new ones.
  OnBannerShowed();
}

// Leaves _bannerLoaded alone: the network still holds the banner, and the next ShowBanner displays
// it again without a load.
void AdsManager::HideBanner() {
  Record({"HideBanner", {}});
  if (HouseAdNetwork* network = _network.Get()) network->HideBanner();
  OnBannerHid();
  _bannerState = false;
}

bool AdsManager::IsInterstitialReady() const {
  if (!_isAdsAvailable) return false;
  HouseAdNetwork* network = _network.Get();
  return network && network->IsInterstitialReady();
}

void AdsManager::ShowInterstitial(const std::string& placement) {
  Record({"ShowInterstitial", {placement}});
  // The network's show event carries no placement, so it is kept here for
  // InterstitialAdShowSucceededEvent to pass on.
  _currentPlacement = placement;
  if (HouseAdNetwork* network = _network.Get()) network->ShowInterstitial(placement);
}

bool AdsManager::IsRewardedVideoAvailable() const {
  if (!_isAdsAvailable) return false;
  HouseAdNetwork* network = _network.Get();
  return network && network->IsRewardedVideoAvailable();
}

void AdsManager::ShowRewardedVideo(const std::string& adType) {
  Record({"ShowRewardedVideo", {adType}});
  if (HouseAdNetwork* network = _network.Get()) network->ShowRewardedVideo(adType);
}

void AdsManager::DisableAds() {
  Record({"DisableAds", {}});
  // A banner on screen (or on its way to it) goes, and the screens take back its strip.
  const bool banner = _bannerState || TopBannerHeight() > 0.0f || BottomBannerHeight() > 0.0f;
  // `banner` had to be worked out before this point, since DestroyBanner brings both heights to 0.
  _isAdsAvailable = false;
  if (HouseAdNetwork* network = _network.Get()) network->DestroyBanner();
  _bannerLoaded = false;
  // Run after the banner is destroyed, to clear _bannerState and raise OnBannerHid. If no banner
  // was wanted or shown, listeners hear nothing.
  if (banner) HideBanner();
}

void AdsManager::InterstitialAdShowSucceededEvent() {
  _interstitialLoadFailures = 0;
  OnInterstitialAdShowSucceededEvent(_currentPlacement);
}

void AdsManager::InterstitialAdClosedEvent() {
  // Asks for the next interstitial as soon as one closes. The network accepts it because showing
  // the last one already put its state back to NONE.
  if (HouseAdNetwork* network = _network.Get()) network->LoadInterstitial();
  OnInterstitialAdClosedEvent();
}

void AdsManager::InterstitialAdLoadFailedEvent(const HouseAdNetwork::AdError& error) {
  // The network answers a load on a later frame, so a retry never spins within a frame; a
  // network that keeps failing is left alone after a few tries.
  if (++_interstitialLoadFailures < MAX_INTERSTITIAL_LOAD_FAILURES) {
    // With a limit of 3, the first and second failures each ask again and the third only warns.
    // Asking from inside this handler works because the network leaves its LOADING state before it
    // raises the failure.
    if (HouseAdNetwork* network = _network.Get()) network->LoadInterstitial();
  } else if (_interstitialLoadFailures == MAX_INTERSTITIAL_LOAD_FAILURES) {
    Logger::Log(Logger::Level::Warn, [&] {
      return "Ads: interstitial loads failed " + std::to_string(_interstitialLoadFailures) +
             " times in a row (" + error.description + "); no more are asked for";
    });
  }
  OnInterstitialAdLoadFailedEvent(error);
}

void AdsManager::RewardedVideoAdRewardedEvent(const AdPlacement& placement) {
  OnRewardedVideoAdRewardedEvent(placement);
}

void AdsManager::RewardedVideoAdClosedEvent() {
  OnRewardedVideoAdClosedEvent();
}

void AdsManager::BannerAdLoadedEvent() {
  // Set before DisplayBanner, which returns early without it. A banner hidden during its load
  // stays loaded but off screen.
  _bannerLoaded = true;
  if (_bannerState) DisplayBanner();
}

void AdsManager::BannerAdLoadFailedEvent(const HouseAdNetwork::AdError& /*error*/) {
  // _bannerState is kept, and no retry is made here; the next ShowBanner finds nothing loaded and
  // asks again.
  _bannerLoaded = false;
}

float AdsManager::TopBannerHeight() const {
  HouseAdNetwork* network = _network.Get();
  return network ? network->TopBannerHeight() : 0.0f;
}

float AdsManager::BottomBannerHeight() const {
  HouseAdNetwork* network = _network.Get();
  return network ? network->BottomBannerHeight() : 0.0f;
}

void AdsManager::PlaceBannerView() {
  if (HouseAdNetwork* network = _network.Get()) network->PlaceBanner();
}

bool AdsManager::IsShowingAd() const {
  HouseAdNetwork* network = _network.Get();
  return network && network->IsShowing();
}

engine::Button* AdsManager::AdCloseButton() const {
  HouseAdNetwork* network = _network.Get();
  return network ? network->CloseButton() : nullptr;
}

void AdsManager::Record(ServiceCall call) {
  // The log line reads `call` by reference, so it has to come before the move.
  Logger::Log(Logger::Level::Info, [&] { return "Ads: " + call.ToString(); });
  _calls.push_back(std::move(call));
}

}  // namespace salvo
