// Interstitial ads, banners, the rate screen, sharing, push messages, deep links and the
// advertising id.
#include <string>

#include "content/Configs.h"
#include "engine/routine/Routine.h"
#include "flow/GameSceneContext.h"
#include "presentation/SoundsManager.h"
#include "progress/StorageController.h"
#include "screens/AdaptivePositionController.h"
#include "screens/CanvasManager.h"
#include "screens/DebugView.h"
#include "screens/ViewManager.h"
#include "services/APIManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/RemoteConfigsManager.h"
#include "services/StringsManager.h"
#include "util/CoroutineManager.h"

namespace salvo {

void GameSceneContext::TryShowInterstitial(int lvl, const std::string& adType) {
  // Past the last level every level is free of interstitials already.
  const int freeLevels = _refs._remoteConfigsManager->Bounded(
      RemoteConfigsManager::LVL_COUNT_WITHOUT_INTERSTITIAL_KEY,
      _refs._remoteConfigsManager->LvlCountWithoutInterstitial(), 0, _startup._levelsCount);
  if (lvl <= freeLevels || !_refs._adsManager->IsInterstitialReady()) return;
  _refs._adsManager->ShowInterstitial(adType);
  _refs._soundsManager->PauseAll();
}

void GameSceneContext::LevelFinishAd() {
  TryShowInterstitial(_outcome._lastPassedLevel, "levelFinish");
}

void GameSceneContext::LevelRestartAd() {
  TryShowInterstitial(_outcome._lastPassedLevel, "levelRestart");
}

void GameSceneContext::InterstitialAdShowSucceededEvent(const std::string& placement) {
  _refs._apiManager->SendInterstitialShowed(std::to_string(StoredCurrentLevel() - 1), placement);
  SendEvent("interstitial_success_show");
  TrySendInterstitialSuccessEvent();
}

void GameSceneContext::TrySendInterstitialSuccessEvent() {
  int c = _refs._storageController->InterstitialSuccessCounter();
  if (c == 0) {
    _refs._storageController->SetInterstitialSuccessCounter(1);
    return;
  }
  if (c + 1 > _refs._configs->MaxInterstitialSuccess()) return;
  int step = _refs._configs->InterstitialSuccessStep();
  if (step != 0 && c % step == 0) SendEvent("interstitial_success_sum_" + std::to_string(c));
  _refs._storageController->SetInterstitialSuccessCounter(c + 1);
}

void GameSceneContext::InterstitialAdClosedEvent() {
  _refs._soundsManager->UnPauseAll();
}

void GameSceneContext::OnBannerShowed() {
  // The field makes room for a top banner on screen. A continue raises this too, to bring the
  // banner's layout back after the rewarded video; with no top banner there is no room to
  // make, and moving the grid down then would drop the bricks onto the loss line they were
  // just taken off.
  // A bottom banner takes its strip off the screens' safe area; the field keeps its place.
  _refs._canvasManager->SetBottomBannerHeight(_refs._adsManager->BottomBannerHeight());
  const float banner = _refs._adsManager->TopBannerHeight();
  if (!(banner > 0.0f)) return;
  _refs._adaptivePositionController->OnBannerShowed();
  // The screens step down from under the banner as the field does.
  _refs._canvasManager->SetTopBannerHeight(banner);
}

void GameSceneContext::OnBannerHid() {
  _refs._adaptivePositionController->OnBannerHid();
  _refs._canvasManager->SetTopBannerHeight(0.0f);
  _refs._canvasManager->SetBottomBannerHeight(0.0f);
}

void GameSceneContext::TryShowRateModal() {
  if (_levelPlay._usedSteps != 1 || !IsRateModalLevel() ||
      _refs._storageController->IsRateModalShown())
    return;
  _refs._viewManager->ShowView(EView::RATE, true);
  _refs._storageController->SetIsRateModalShown(true);
}

bool GameSceneContext::IsRateModalLevel() const {
  // 0 is no level: a number that names no level of the catalogue never offers the screen.
  int level = _refs._remoteConfigsManager->Bounded(RemoteConfigsManager::RATE_MODAL_LEVEL_KEY,
                                                   _refs._remoteConfigsManager->RateModalLevel(), 0,
                                                   _startup._levelsCount, 0);
  return level == StoredCurrentLevel() && level == _levelPlay._currentLevel;
}

void GameSceneContext::OnRateLater() {
  _refs._viewManager->HideView(EView::RATE, true);
}

void GameSceneContext::OnContinueButton() {
  _refs._viewManager->HideView(EView::RATE, true);
}

void GameSceneContext::OnShare() {
  _refs._coroutineManager->StartAsync(ShareUrl());
}

engine::Routine GameSceneContext::ShareUrl() {
  co_await engine::WaitForEndOfFrame{};
  if (_adsTelemetry._shareSheet) _adsTelemetry._shareSheet(_refs._configs->AndroidLink());
}

void GameSceneContext::OnDeepLink(const std::string& link) {
  if (!link.empty()) {
    if (_screens._debugView) _screens._debugView->AddText("AbsoluteURL => " + link);
    std::string campaignId = _refs._stringsManager->GetCampaignId(link);
    if (!campaignId.empty()) _refs._apiManager->SendEventSendAppTrack(campaignId);
  }
  _refs._analyticsManager->SendAnalyticsServiceEvent("DeepLink => " + link);
}

void GameSceneContext::OnNotificationOpenedInBackground(const std::string& messageToken) {
  _refs._apiManager->SendEventPushOpen(messageToken);
  SendEvent("notification_opened_background");
}

void GameSceneContext::OnNotificationOpenedInForeground(const std::string& messageToken) {
  _refs._apiManager->SendEventPushOpen(messageToken);
  SendEvent("notification_opened_foreground");
}

void GameSceneContext::OnTokenReceived(const std::string& token) {
  _refs._apiManager->SendDeviceInfo(token);
}

void GameSceneContext::OnAdvertisingIdE(const std::string& value) {
  if (_screens._debugView) _screens._debugView->AddText(value);
}

}  // namespace salvo
