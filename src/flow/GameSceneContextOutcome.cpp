// Win and loss, stars and progress, the continue after a loss and the buttons of the win, fail
// and pause screens.
#include <string>

#include "content/Configs.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Transform.h"
#include "field/BricksController.h"
#include "field/MoveObjectsController.h"
#include "field/SceneLimitsView.h"
#include "field/SpawnerBallController.h"
#include "field/SpawnerBrickController.h"
#include "field/TouchZoneController.h"
#include "field/WarningZoneController.h"
#include "flow/GameSceneContext.h"
#include "presentation/BackgroundManager.h"
#include "presentation/BackgroundView.h"
#include "presentation/ImageView.h"
#include "presentation/SoundsManager.h"
#include "presentation/VideoView.h"
#include "progress/StorageController.h"
#include "screens/FailView.h"
#include "screens/GameProgressBar.h"
#include "screens/GameView.h"
#include "screens/ViewManager.h"
#include "screens/WinView.h"
#include "services/APIManager.h"
#include "services/AdPlacement.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "util/CoroutineManager.h"

namespace salvo {

namespace {

constexpr const char* kFreeContinueBottomPanel = "freeContinueBottomPanel";
constexpr const char* kFreeContinueSteps = "freeContinueSteps";
constexpr const char* kFreeContinueStepsAndBottomPanel = "freeContinueStepsAndBottomPanel";

}  // namespace

bool GameSceneContext::IsPlayPassedLevelAgain() const {
  return _currentLevel < StoredCurrentLevel();
}

void GameSceneContext::OnWin() {
  if (!IsPlayPassedLevelAgain()) {
    std::string level = std::to_string(_currentLevel);
    _apiManager->SendLevelFinish(level, "won");
    SendEvent("won_lvl_" + level);
    _analyticsManager->SendSocialEvent("fb_mobile_level_achieved",
                                       static_cast<float>(_currentLevel));
    if (_currentLevel == 20) _analyticsManager->SendSocialEvent("fb_mobile_tutorial_completion");
  }
  _ballSpawnerManager->DestroyAllBalls();
  _ballSpawnerManager->Reset();
  _viewManager->HideView(EView::GAME, true);
  _coroutineManager->StartAsync(DOFadeVideoPlayer());
  _adsManager->HideBanner();
  _soundsManager->TryPlayBackground(ESound::MAIN_BACKGROUND);
}

engine::Routine GameSceneContext::DOFadeVideoPlayer() {
  _bricksSpawnerManager->StopSpawnPrevLevelObjects();
  _bricksController->DestroyPrevLevelObjects(_bricksSpawnerManager->LevelBricks(),
                                             _bricksSpawnerManager->DynamicObjects());
  _sceneLimitsView->SetActive(false);
  _touchZoneController->SetActive(false);
  _ballSpawnerManager->SetCannonCanShoot(false);
  BackgroundView* view = _backgroundManager->BackgroundView();
  if (ImageView* image = view->ImageBackground()) image->transform().SetPosition({0.0f, 0.0f});
  if (IsLevelWithVideo()) {
    if (background::VideoView* levelVideo = view->LevelVideo()) levelVideo->FadeOut();
    co_await engine::WaitForSeconds{1.0f};
    _backgroundManager->ShowVideo(EVideo::WIN);
    _backgroundManager->PlayVideo(EVideo::WIN);
    if (background::VideoView* win = _backgroundManager->GetVideo(EVideo::WIN)) {
      win->OnLoopPointReached.Add(this, &GameSceneContext::OnWinVideoEnded);
      win->SubscribeLoopPointReached();
    }
  } else {
    if (ImageView* image = view->ImageBackground())
      image->PlayAnimation(_configs->ScaleBackgroundValue(), _configs->ScaleBackgroundTime(),
                           _configs->FadeOutBackgroundTime());
    co_await engine::WaitForSeconds{_configs->ScaleBackgroundTime()};
    OnWinVideoEnded(nullptr);
  }
}

void GameSceneContext::OnWinVideoEnded(engine::VideoPlayer* /*vp*/) {
  _lastPassedLevel = _currentLevel;
  int stepsLeft = _totalSteps - _usedSteps;
  int stars = _winView->GetLevelStars(stepsLeft);
  if (_storageController->GetLevelStars(_currentLevel) < stars)
    _storageController->UpdateLevelInLevelList(Level(_currentLevelData.Id, stars));
  if (!IsPlayPassedLevelAgain()) SendEvent("level" + std::to_string(_currentLevel) + "Passed");
  if (_currentLevel == StoredCurrentLevel()) OnWinIncreaseLevel();
  UpdateCurrentLevelData(0);
  _winView->SetLevelNumber(_lastPassedLevel);
  _viewManager->ShowView(EView::WIN, true);
  _winView->Setup(_levelsCount, _levelsPrefabsCount, stepsLeft, true);
  _adsManager->ShowTopBanner(true);
  _viewManager->HideView(EView::VIDEO, true);
  _backgroundManager->HideVideo(EVideo::LEVEL);
  _backgroundManager->PauseVideo(EVideo::WIN);
  if (_lastPassedLevel == 1) _backgroundManager->SetVideoFrame(EVideo::WIN, -50);
  if (background::VideoView* win = _backgroundManager->GetVideo(EVideo::WIN)) {
    win->UnsubscribeLoopPointReached();
    win->OnLoopPointReached.Remove(this, &GameSceneContext::OnWinVideoEnded);
  }
}

void GameSceneContext::OnWinIncreaseLevel() {
  if (_currentLevel < _levelsCount) _storageController->IncreaseCurrentLevel();
}

void GameSceneContext::OnContinue() {
  if (IsLevelWithVideo()) {
    _backgroundManager->UnpauseVideo(EVideo::LEVEL);
    _backgroundManager->UnpauseVideo(EVideo::WIN);
  } else {
    _adsManager->ShowTopBanner(true);
    OnWinVideoEnded(nullptr);
  }
  _viewManager->HideView(EView::VIDEO, true);
}

void GameSceneContext::OnNextLevel() {
  // The last level goes home at once; any other comes behind the loading overlay.
  const bool last = _currentLevel == _levelsCount;
  if (last)
    _viewManager->HideView(EView::WIN, true);
  else
    HideUnderLoading(EView::WIN);
  LevelFinishAd();
  if (last) {
    OnHome();
    return;
  }
  // After a replay the level after the replayed one comes next.
  OnPlayLevel(_lastPassedLevel < _currentLevel - 1 ? _lastPassedLevel + 1 : _currentLevel);
}

void GameSceneContext::OnWinClose() {
  OnHome();
  TryShowInterstitial(_lastPassedLevel, "levelFinish");
}

void GameSceneContext::OnWinRestart() {
  Restart(_currentLevel < _levelsCount ? _currentLevel - 1 : _currentLevel);
  _soundsManager->TryPlayBackground(ESound::MAIN_BACKGROUND);
  TryShowInterstitial(_lastPassedLevel, "levelFinish");
}

void GameSceneContext::OnHome() {
  OnStopBalls();
  _ballSpawnerManager->DestroyAllBalls();
  _lastPassedLevel = _currentLevel;
  _bricksSpawnerManager->StopSpawnPrevLevelObjects();
  _bricksController->DestroyPrevLevelObjects(_bricksSpawnerManager->LevelBricks(),
                                             _bricksSpawnerManager->DynamicObjects());
  _viewManager->HideView(EView::GAME, true);
  _viewManager->HideView(EView::PAUSE, true);
  _viewManager->HideView(EView::WIN, true);
  _viewManager->ShowView(EView::MAIN, true);
  _soundsManager->TryPlayBackground(ESound::MAIN_BACKGROUND);
}

void GameSceneContext::OnFailRestart() {
  OnRestart();
}

void GameSceneContext::OnRestart() {
  OnStopBalls();
  if (!IsPlayPassedLevelAgain() && _failView->gameObject().ActiveSelf()) {
    std::string level = std::to_string(_currentLevel);
    _apiManager->SendEventOnContinue(level, "again");
    SendEvent("restart_lvl_" + level);
  }
  LevelRestartAd();
  Restart(_currentLevel);
  _soundsManager->TryPlayBackground(ESound::MAIN_BACKGROUND);
}

void GameSceneContext::OnLost(ELostVariant lostVariant) {
  switch (_lostVariant) {
    case ELostVariant::NONE:
      _lostVariant = lostVariant;
      break;
    case ELostVariant::BOTTOM_PANEL:
      _lostVariant = _totalSteps - _usedSteps < 3 ? ELostVariant::BOTTOM_PANEL_AND_FINISHED_STEPS
                                                  : lostVariant;
      break;
    case ELostVariant::FINISHED_STEPS:
      _lostVariant =
          _isWarningDistance ? ELostVariant::BOTTOM_PANEL_AND_FINISHED_STEPS : lostVariant;
      break;
    case ELostVariant::BOTTOM_PANEL_AND_FINISHED_STEPS:
      break;
  }
  if (!IsPlayPassedLevelAgain() && !_isLost) {
    std::string level = std::to_string(_currentLevel);
    _apiManager->SendFailType(
        level, _lostVariant == ELostVariant::FINISHED_STEPS ? "step_error" : "line_error");
    _apiManager->SendLevelFinish(level, "lose");
    SendEvent("lose_lvl_" + level);
    _isLost = true;
  }
  _failView->CanRestart(true);
  _failView->SetFailVariant(_lostVariant);
  _viewManager->ShowView(EView::FAIL, true);
  _viewManager->HideView(EView::GAME, true);
  _soundsManager->TryPlayBackground(ESound::MAIN_BACKGROUND);
}

void GameSceneContext::OnFreeContinue() {
  SetAdType(_lostVariant);
  if (_adsManager->IsRewardedVideoAvailable()) {
    _adsManager->ShowRewardedVideo(_adType);
    _soundsManager->PauseAll();
  } else {
    RewardedVideoAdClosedEvent();
  }
}

void GameSceneContext::SetAdType(ELostVariant lostVariant) {
  switch (lostVariant) {
    case ELostVariant::BOTTOM_PANEL:
      _adType = kFreeContinueBottomPanel;
      break;
    case ELostVariant::FINISHED_STEPS:
      _adType = kFreeContinueSteps;
      break;
    default:
      _adType = kFreeContinueStepsAndBottomPanel;
      break;
  }
}

void GameSceneContext::RewardedVideoAdRewardedEvent(const AdPlacement& /*placement*/) {
  SendEvent(_adType);
  _soundsManager->UnPauseAll();
}

void GameSceneContext::MoveDownAfterContinue(float moveStep, int count) {
  engine::Ref<WarningZoneController> zones = _warningZoneController;
  _moveObjectsController->MoveDownGameObjects(moveStep, count, [zones] {
    if (zones) zones->ActiveWarningZones();
  });
  _warningZoneController->DisableWarningZones();
  _adsManager->OnBannerShowed();
}

void GameSceneContext::RewardedVideoAdClosedEvent() {
  // A close that answers no continue request (an ad of another kind) grants nothing.
  if (_adType.empty()) return;
  _viewManager->HideView(EView::FAIL, true);
  _viewManager->ShowView(EView::GAME, true);
  // Showing the game screen puts the whole budget on the counter; this attempt goes on with
  // what it has left.
  _gameView->SetStepsNumber(_totalSteps - _usedSteps);
  // The shot that lost the level ended behind the fail screen, which keeps the buttons away;
  // the play is back, so they are offered as that shot's end would have offered them.
  if (_abilitiesButtonsDeferred) TryShowAbilitiesButtons();
  float moveStep = GetMoveUpValue(_currentLevel);
  int count = GetMoveDownNumber(moveStep);
  if (_adType == kFreeContinueStepsAndBottomPanel) {
    FreeContinueSteps(CONTINUE_STEPS);
    MoveDownAfterContinue(moveStep, count);
  }
  if (_adType == kFreeContinueBottomPanel) MoveDownAfterContinue(moveStep, count);
  if (_adType == kFreeContinueSteps) FreeContinueSteps(CONTINUE_STEPS);
  if (!IsPlayPassedLevelAgain()) {
    std::string level = std::to_string(_currentLevel);
    std::string type = _adType == kFreeContinueSteps ? "step_error" : "line_error";
    _apiManager->SendEventOnContinue(level, type);
    SendEvent("continue_lvl_" + level);
    SendEvent("continue_lvl_" + level + "_" + type);
  }
  _adType.clear();
  _isLost = false;
  _lostVariant = ELostVariant::NONE;
  _touchZoneController->Reset();
  _soundsManager->UnPauseAll();
}

void GameSceneContext::FreeContinueSteps(int steps) {
  _usedSteps -= steps;
  _gameView->GameProgressBar()->Reset(_usedSteps, _totalSteps);
  _gameView->SetStepsNumber(_totalSteps - _usedSteps);
  _adsManager->OnBannerShowed();
}

}  // namespace salvo
