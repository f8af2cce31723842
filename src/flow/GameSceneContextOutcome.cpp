// Win and loss, stars and progress, the continue after a loss and the buttons of the win, fail
// and pause screens.
#include <string>

#include "content/Configs.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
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

// Takes a level from its last shot to the screen that follows. A win clears the field, runs the
// closing picture or video as a coroutine and ends in OnWinVideoEnded, which stores stars and
// progress before it shows the win screen. A loss merges its causes into _outcome._lostVariant, a
// continue request turns that into _outcome._adType, and the closing of the ad spends it on steps,
// a field move or both. These paths share _outcome and _levelPlay, so what is read before it is
// overwritten or cleared matters throughout.
constexpr const char* kFreeContinueBottomPanel = "freeContinueBottomPanel";
// These strings do two jobs: they name the ad placement and, once the reward arrives, the
// analytics event. The close handler also compares against them to choose what to grant.
constexpr const char* kFreeContinueSteps = "freeContinueSteps";
constexpr const char* kFreeContinueStepsAndBottomPanel = "freeContinueStepsAndBottomPanel";

}  // namespace

// With stored level 12, playing 11 is a replay and playing 12 is not. The answer for the same
// level flips once the stored level rises, so ask before OnWinIncreaseLevel. The last level does
// not raise it, so winning that one again still counts as a first pass.
bool GameSceneContext::IsPlayPassedLevelAgain() const {
  return _levelPlay._currentLevel < StoredCurrentLevel();
}

void GameSceneContext::OnWin() {
  if (!IsPlayPassedLevelAgain()) {
    std::string level = std::to_string(_levelPlay._currentLevel);
    _refs._apiManager->SendLevelFinish(level, "won");
    SendEvent("won_lvl_" + level);
    _refs._analyticsManager->SendSocialEvent("fb_mobile_level_achieved",
                                             static_cast<float>(_levelPlay._currentLevel));
    if (_levelPlay._currentLevel == 20)
      _refs._analyticsManager->SendSocialEvent("fb_mobile_tutorial_completion");
  }
  _refs._ballSpawnerManager->DestroyAllBalls();
  _refs._ballSpawnerManager->Reset();
  _refs._viewManager->HideView(EView::GAME, true);
  _refs._coroutineManager->StartAsync(DOFadeVideoPlayer());
  _refs._adsManager->HideBanner();
  _refs._soundsManager->TryPlayBackground(ESound::MAIN_BACKGROUND);
}

// Spawning is stopped before the level's objects are destroyed, so that nothing new appears on a
// field already cleared. Both branches end in OnWinVideoEnded: a video level gets there through
// the win video's loop point, a picture level by a direct call after the wait.
engine::Routine GameSceneContext::DOFadeVideoPlayer() {
  _refs._bricksSpawnerManager->StopSpawnPrevLevelObjects();
  _refs._bricksController->DestroyPrevLevelObjects(_refs._bricksSpawnerManager->LevelBricks(),
                                                   _refs._bricksSpawnerManager->DynamicObjects());
  _refs._sceneLimitsView->SetActive(false);
  _refs._touchZoneController->SetActive(false);
  _refs._ballSpawnerManager->SetCannonCanShoot(false);
  BackgroundView* view = _refs._backgroundManager->BackgroundView();
  if (ImageView* image = view->ImageBackground()) image->transform().SetPosition({0.0f, 0.0f});
  if (IsLevelWithVideo()) {
    if (background::VideoView* levelVideo = view->LevelVideo()) levelVideo->FadeOut();
    // Gives the level video a second to fade before the win video takes its place.
    co_await engine::WaitForSeconds{1.0f};
    _refs._backgroundManager->ShowVideo(EVideo::WIN);
    _refs._backgroundManager->PlayVideo(EVideo::WIN);
    if (background::VideoView* win = _refs._backgroundManager->GetVideo(EVideo::WIN)) {
      // Added for one win and removed in OnWinVideoEnded; left in place, it would run the win
      // handling again on a later loop or win.
      win->OnLoopPointReached.Add(this, &GameSceneContext::OnWinVideoEnded);
      win->SubscribeLoopPointReached();
    }
  } else {
    if (ImageView* image = view->ImageBackground())
      image->PlayAnimation(_refs._configs->ScaleBackgroundValue(),
                           _refs._configs->ScaleBackgroundTime(),
                           _refs._configs->FadeOutBackgroundTime());
    co_await engine::WaitForSeconds{_refs._configs->ScaleBackgroundTime()};
    // A picture level has no player to pass, and the handler does not use its parameter.
    OnWinVideoEnded(nullptr);
  }
}

// The won level is copied into _lastPassedLevel first, because the level data is refreshed halfway
// through. Everything after UpdateCurrentLevelData uses the copy, not _currentLevel.
void GameSceneContext::OnWinVideoEnded(engine::VideoPlayer* /*vp*/) {
  _outcome._lastPassedLevel = _levelPlay._currentLevel;
  // A budget of 30 with 22 used leaves 8, and the stars are judged from that. Steps given back by
  // a continue lower _usedSteps, so they count here too.
  int stepsLeft = _levelPlay._totalSteps - _levelPlay._usedSteps;
  int stars = _screens._winView->GetLevelStars(stepsLeft);
  // A stored result is replaced just by a better one: with 2 stars stored, a win worth 1 changes
  // nothing and a win worth 3 is written.
  if (_refs._storageController->GetLevelStars(_levelPlay._currentLevel) < stars)
    _refs._storageController->UpdateLevelInLevelList(Level(_levelPlay._currentLevelData.Id, stars));
  // Must come before the stored level rises. At level 12 with 12 stored the event goes out; with
  // 13 stored the same win would look like a replay.
  if (!IsPlayPassedLevelAgain())
    SendEvent("level" + std::to_string(_levelPlay._currentLevel) + "Passed");
  // Equality keeps a replay of an earlier level from moving the progress on.
  if (_levelPlay._currentLevel == StoredCurrentLevel()) OnWinIncreaseLevel();
  UpdateCurrentLevelData(0);
  _screens._winView->SetLevelNumber(_outcome._lastPassedLevel);
  _refs._viewManager->ShowView(EView::WIN, true);
  _screens._winView->Setup(_startup._levelsCount, _startup._levelsPrefabsCount, stepsLeft, true);
  _refs._adsManager->ShowTopBanner(true);
  _refs._viewManager->HideView(EView::VIDEO, true);
  _refs._backgroundManager->HideVideo(EVideo::LEVEL);
  _refs._backgroundManager->PauseVideo(EVideo::WIN);
  if (_outcome._lastPassedLevel == 1) _refs._backgroundManager->SetVideoFrame(EVideo::WIN, -50);
  if (background::VideoView* win = _refs._backgroundManager->GetVideo(EVideo::WIN)) {
    win->UnsubscribeLoopPointReached();
    win->OnLoopPointReached.Remove(this, &GameSceneContext::OnWinVideoEnded);
  }
}

// The stored level stops at the level count: with 300 levels, 299 becomes 300 and 300 stays.
void GameSceneContext::OnWinIncreaseLevel() {
  if (_levelPlay._currentLevel < _startup._levelsCount)
    _refs._storageController->IncreaseCurrentLevel();
}

// In a video level this just lets the paused videos run on, and the win handling waits for the
// loop point. A picture level has nothing to wait for and goes straight to the result.
void GameSceneContext::OnContinue() {
  if (IsLevelWithVideo()) {
    _refs._backgroundManager->UnpauseVideo(EVideo::LEVEL);
    _refs._backgroundManager->UnpauseVideo(EVideo::WIN);
  } else {
    _refs._adsManager->ShowTopBanner(true);
    OnWinVideoEnded(nullptr);
  }
  _refs._viewManager->HideView(EView::VIDEO, true);
}

// Replaying 5 while the current level is 12 gives 5 < 11, so 6 is played. A first win of 11 that
// moved the current level to 12 gives 11 < 11, which is false, so 12 is played.
void GameSceneContext::OnNextLevel() {
  // The last level goes home at once; any other comes behind the loading overlay.
  const bool last = _levelPlay._currentLevel == _startup._levelsCount;
  if (last)
    _refs._viewManager->HideView(EView::WIN, true);
  else
    HideUnderLoading(EView::WIN);
  LevelFinishAd();
  if (last) {
    OnHome();
    return;
  }
  // After a replay the level after the replayed one comes next.
  OnPlayLevel(_outcome._lastPassedLevel < _levelPlay._currentLevel - 1
                  ? _outcome._lastPassedLevel + 1
                  : _levelPlay._currentLevel);
}

void GameSceneContext::OnWinClose() {
  OnHome();
  TryShowInterstitial(_outcome._lastPassedLevel, "levelFinish");
}

void GameSceneContext::OnWinRestart() {
  Restart(_levelPlay._currentLevel < _startup._levelsCount ? _levelPlay._currentLevel - 1
                                                           : _levelPlay._currentLevel);
  _refs._soundsManager->TryPlayBackground(ESound::MAIN_BACKGROUND);
  TryShowInterstitial(_outcome._lastPassedLevel, "levelFinish");
}

// Serves more than one screen, so it hides the game, pause and win screens without asking which is
// open.
void GameSceneContext::OnHome() {
  OnStopBalls();
  _refs._ballSpawnerManager->DestroyAllBalls();
  // Overwrites the level remembered by the win; a caller that needs that number has to read it
  // before going home.
  _outcome._lastPassedLevel = _levelPlay._currentLevel;
  _refs._bricksSpawnerManager->StopSpawnPrevLevelObjects();
  _refs._bricksController->DestroyPrevLevelObjects(_refs._bricksSpawnerManager->LevelBricks(),
                                                   _refs._bricksSpawnerManager->DynamicObjects());
  _refs._viewManager->HideView(EView::GAME, true);
  _refs._viewManager->HideView(EView::PAUSE, true);
  _refs._viewManager->HideView(EView::WIN, true);
  _refs._viewManager->ShowView(EView::MAIN, true);
  _refs._soundsManager->TryPlayBackground(ESound::MAIN_BACKGROUND);
}

void GameSceneContext::OnFailRestart() {
  OnRestart();
}

// The fail screen being active tells a restart after a loss from one made elsewhere, and just the
// former is reported, for a level not yet passed. The restart itself runs either way.
void GameSceneContext::OnRestart() {
  OnStopBalls();
  if (!IsPlayPassedLevelAgain() && _screens._failView->gameObject().ActiveSelf()) {
    std::string level = std::to_string(_levelPlay._currentLevel);
    _refs._apiManager->SendEventOnContinue(level, "again");
    SendEvent("restart_lvl_" + level);
  }
  LevelRestartAd();
  Restart(_levelPlay._currentLevel);
  _refs._soundsManager->TryPlayBackground(ESound::MAIN_BACKGROUND);
}

// May be called more than once for one attempt. The first cause is stored as it comes, and a later
// call can widen it to the combined variant, which decides what a continue will grant.
void GameSceneContext::OnLost(ELostVariant lostVariant) {
  switch (_outcome._lostVariant) {
    case ELostVariant::NONE:
      _outcome._lostVariant = lostVariant;
      break;
    // With 28 of 30 steps used, 2 are left and the loss becomes the combined one; with 27 used, 3
    // are left and the new cause is taken as given.
    case ELostVariant::BOTTOM_PANEL:
      _outcome._lostVariant = _levelPlay._totalSteps - _levelPlay._usedSteps < 3
                                  ? ELostVariant::BOTTOM_PANEL_AND_FINISHED_STEPS
                                  : lostVariant;
      break;
    case ELostVariant::FINISHED_STEPS:
      _outcome._lostVariant = _levelPlay._isWarningDistance
                                  ? ELostVariant::BOTTOM_PANEL_AND_FINISHED_STEPS
                                  : lostVariant;
      break;
    // Nothing is left to add, so the combined variant stays until a continue resets it.
    case ELostVariant::BOTTOM_PANEL_AND_FINISHED_STEPS:
      break;
  }
  // _isLost keeps a second cause from reporting the same loss twice. A continue clears it, so
  // losing again after one is reported anew.
  if (!IsPlayPassedLevelAgain() && !_outcome._isLost) {
    std::string level = std::to_string(_levelPlay._currentLevel);
    // The combined variant is reported as a line error; running out of steps counts as a step
    // error just when it is the sole cause.
    _refs._apiManager->SendFailType(
        level, _outcome._lostVariant == ELostVariant::FINISHED_STEPS ? "step_error" : "line_error");
    _refs._apiManager->SendLevelFinish(level, "lose");
    SendEvent("lose_lvl_" + level);
    _outcome._isLost = true;
  }
  // Outside the check above, so a replay also gets its fail screen and a second cause updates the
  // one on show.
  _screens._failView->CanRestart(true);
  _screens._failView->SetFailVariant(_outcome._lostVariant);
  _refs._viewManager->ShowView(EView::FAIL, true);
  _refs._viewManager->HideView(EView::GAME, true);
  _refs._soundsManager->TryPlayBackground(ESound::MAIN_BACKGROUND);
}

// The ad type is set before the video starts, because the reward and close handlers both read it.
// With no video available the close handler is called directly, so the player still gets the
// continue.
void GameSceneContext::OnFreeContinue() {
  SetAdType(_outcome._lostVariant);
  if (_refs._adsManager->IsRewardedVideoAvailable()) {
    _refs._adsManager->ShowRewardedVideo(_outcome._adType);
    _refs._soundsManager->PauseAll();
  } else {
    RewardedVideoAdClosedEvent();
  }
}

// Each branch stores a non-empty string, which matters because an empty _adType means that no
// continue was asked for.
void GameSceneContext::SetAdType(ELostVariant lostVariant) {
  switch (lostVariant) {
    case ELostVariant::BOTTOM_PANEL:
      _outcome._adType = kFreeContinueBottomPanel;
      break;
    case ELostVariant::FINISHED_STEPS:
      _outcome._adType = kFreeContinueSteps;
      break;
    default:
      _outcome._adType = kFreeContinueStepsAndBottomPanel;
      break;
  }
}

// Records the reward and brings the sound back; the steps and the field move are granted by the
// close handler. That handler clears _adType, so this one relies on running before it.
void GameSceneContext::RewardedVideoAdRewardedEvent(const AdPlacement& /*placement*/) {
  SendEvent(_outcome._adType);
  _refs._soundsManager->UnPauseAll();
}

// The warning zones are off while the objects move, and the callback turns them on again. It holds
// its own reference instead of this object and tests it, since the zones may be gone by then.
void GameSceneContext::MoveDownAfterContinue(float moveStep, int count) {
  engine::Ref<WarningZoneController> zones = _refs._warningZoneController;
  _refs._moveObjectsController->MoveDownGameObjects(moveStep, count, [zones] {
    if (zones) zones->ActiveWarningZones();
  });
  _refs._warningZoneController->DisableWarningZones();
  _refs._adsManager->OnBannerShowed();
}

void GameSceneContext::RewardedVideoAdClosedEvent() {
  // A close that answers no continue request (an ad of another kind) grants nothing.
  if (_outcome._adType.empty()) return;
  _refs._viewManager->HideView(EView::FAIL, true);
  _refs._viewManager->ShowView(EView::GAME, true);
  // Showing the game screen puts the whole budget on the counter; this attempt goes on with
  // what it has left.
  _screens._gameView->SetStepsNumber(_levelPlay._totalSteps - _levelPlay._usedSteps);
  // The shot that lost the level ended behind the fail screen, which keeps the buttons away;
  // the play is back, so they are offered as that shot's end would have offered them.
  if (_abilities._abilitiesButtonsDeferred) TryShowAbilitiesButtons();
  float moveStep = GetMoveUpValue(_levelPlay._currentLevel);
  int count = GetMoveDownNumber(moveStep);
  // One of the three types matches, so the grants do not add up: the combined type gets steps and
  // the move, the others get one of them.
  if (_outcome._adType == kFreeContinueStepsAndBottomPanel) {
    FreeContinueSteps(CONTINUE_STEPS);
    MoveDownAfterContinue(moveStep, count);
  }
  if (_outcome._adType == kFreeContinueBottomPanel) MoveDownAfterContinue(moveStep, count);
  if (_outcome._adType == kFreeContinueSteps) FreeContinueSteps(CONTINUE_STEPS);
  if (!IsPlayPassedLevelAgain()) {
    std::string level = std::to_string(_levelPlay._currentLevel);
    std::string type = _outcome._adType == kFreeContinueSteps ? "step_error" : "line_error";
    _refs._apiManager->SendEventOnContinue(level, type);
    SendEvent("continue_lvl_" + level);
    SendEvent("continue_lvl_" + level + "_" + type);
  }
  // Cleared after the last test that reads it. A second close event then finds it empty and
  // returns without granting twice.
  _outcome._adType.clear();
  // The next loss starts from no cause and is reported again, as if the attempt were new.
  _outcome._isLost = false;
  _outcome._lostVariant = ELostVariant::NONE;
  _refs._touchZoneController->Reset();
  _refs._soundsManager->UnPauseAll();
}

// Gives steps back by lowering the used count, while the budget stays as it is. With 30 of 30 used
// and 5 granted, 25 count as used and the counter shows 5.
void GameSceneContext::FreeContinueSteps(int steps) {
  _levelPlay._usedSteps -= steps;
  _screens._gameView->GameProgressBar()->Reset(_levelPlay._usedSteps, _levelPlay._totalSteps);
  _screens._gameView->SetStepsNumber(_levelPlay._totalSteps - _levelPlay._usedSteps);
  _refs._adsManager->OnBannerShowed();
}

}  // namespace salvo
