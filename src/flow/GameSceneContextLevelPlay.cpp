// Preparing a level, the shot cycle, the checks after each shot, the per-shot timer with its
// speed-up offer and the first-start aim hint.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/BallEffectData.h"
#include "content/Configs.h"
#include "content/GameDatabaseController.h"
#include "content/LevelBricksView.h"
#include "content/LevelConst.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "field/AbilitiesButtonsView.h"
#include "field/Ball.h"
#include "field/Brick.h"
#include "field/BricksController.h"
#include "field/CannonView.h"
#include "field/MoveObjectsController.h"
#include "field/PathRaycaster.h"
#include "field/SceneLimitsView.h"
#include "field/SpawnerBallController.h"
#include "field/SpawnerBrickController.h"
#include "field/StopBallsHintView.h"
#include "field/TouchZoneController.h"
#include "field/TouchZoneView.h"
#include "field/WarningZoneController.h"
#include "flow/GameSceneContext.h"
#include "presentation/BackgroundManager.h"
#include "presentation/BackgroundView.h"
#include "presentation/ImageView.h"
#include "presentation/SoundsManager.h"
#include "presentation/VibrationManager.h"
#include "progress/StorageController.h"
#include "screens/AdaptivePositionController.h"
#include "screens/AimHintView.h"
#include "screens/FailView.h"
#include "screens/GameProgressBar.h"
#include "screens/GameView.h"
#include "screens/LoadingView.h"
#include "screens/ViewManager.h"
#include "services/APIManager.h"
#include "services/AdsManager.h"
#include "services/RemoteConfigsManager.h"
#include "util/CoroutineManager.h"
#include "util/Logger.h"
#include "util/TimerManager.h"

namespace salvo {

// Runs a level from its loading overlay to the end of each shot. Starting or restarting goes
// through LoadingWrapper, which lets PrepareLevelData reset the field, burst, steps and background
// behind the overlay. A drag then aims and its release fires; OnShootingStarted locks the input
// and starts the timer, hits and broken bricks are handled as they come, and OnAllBallDestroyed
// unlocks the input, checks for a loss and raises the field. The counters and coroutine handles
// shared by these steps live in _levelPlay, and a win is detected in OnBrickDestroy, not at the
// end of the shot.
void GameSceneContext::PlayLevel(int index) {
  OnPlayLevel(index);
}

void GameSceneContext::OnPlayLevel(int lvlNum) {
  LoadingWrapper(
      nullptr, [this, lvlNum] { PrepareLevelData(lvlNum); }, 1.0f);
}

// Unlike OnPlayLevel, this has a first step that runs at once: it clears the old level's
// background, spawning and objects. The new level is prepared a second later, in the second step.
void GameSceneContext::OnRestartLevel(int lvlNum) {
  LoadingWrapper(
      [this] {
        // An image set-up still running for the old level is stopped first, so that it cannot go
        // on working on the image reset just below.
        if (_levelPlay._setImageBackgroundCoroutine)
          _refs._coroutineManager->Stop(_levelPlay._setImageBackgroundCoroutine);
        if (ImageView* image = _refs._backgroundManager->BackgroundView()->ImageBackground()) {
          image->ResetImageBackground();
          image->gameObject().SetActive(false);
        }
        _refs._bricksSpawnerManager->StopSpawnPrevLevelObjects();
        _refs._bricksController->DestroyPrevLevelObjects(
            _refs._bricksSpawnerManager->LevelBricks(),
            _refs._bricksSpawnerManager->DynamicObjects());
      },
      [this, lvlNum] { PrepareLevelData(lvlNum); }, 1.0f);
}

// The caller may come from any of the three screens, so each is asked to hide; HideUnderLoading
// copes with those that are not open.
void GameSceneContext::Restart(int currentLevel) {
  _refs._ballSpawnerManager->DestroyAllBalls();
  HideUnderLoading(EView::PAUSE);
  HideUnderLoading(EView::WIN);
  HideUnderLoading(EView::FAIL);
  OnRestartLevel(currentLevel);
}

void GameSceneContext::HideUnderLoading(EView view) {
  BaseView* screen = _refs._viewManager->GetView<BaseView>(view);
  // A screen that is missing or inactive has nothing to cover, so it is hidden without the delay.
  if (!screen || !screen->gameObject().ActiveSelf()) {
    _refs._viewManager->HideView(view, true);
    return;
  }
  engine::GameObject& root = screen->gameObject();
  engine::CanvasGroup* lock = root.GetComponent<engine::CanvasGroup>();
  // The group is added once and found again on later calls, so repeated restarts do not pile up
  // components.
  if (!lock) lock = &root.AddComponent<engine::CanvasGroup>();
  lock->SetInteractable(false);
  engine::Ref<GameSceneContext> self(this);
  engine::Ref<engine::CanvasGroup> group(lock);
  _refs._coroutineManager->SetTimeout(LoadingView::MOVE_SPEED, [self, group, view] {
    // The controls are unlocked before the hide, otherwise the screen would come back unresponsive
    // the next time it opens. The group has its own reference, so this does not depend on the
    // mediator still being there.
    if (group) group->SetInteractable(true);
    if (self) self->_refs._viewManager->HideView(view, true);
  });
}

void GameSceneContext::LoadingWrapper(std::function<void()> beforeLoading,
                                      std::function<void()> afterLoading, float time) {
  // A later overlay replaces one still pending: only the latest afterLoading runs.
  if (_levelPlay._coroutine) _refs._coroutineManager->Stop(_levelPlay._coroutine);
  _refs._timerManager->UnFreezeGame();
  _refs._viewManager->ShowView(EView::LOADING, true);
  if (beforeLoading) beforeLoading();
  engine::Ref<GameSceneContext> self(this);
  _levelPlay._coroutine =
      _refs._coroutineManager->SetTimeout(time, [self, after = std::move(afterLoading)] {
        // Callers pass lambdas that capture a raw this, so this check has to come before the call
        // to after.
        if (!self) return;
        if (after) after();
        // The overlay goes only once the preparation has run, which keeps the half-built level
        // covered. A replaced overlay never reaches this line; the timeout that replaced it does
        // the hiding.
        self->_refs._viewManager->HideView(EView::LOADING, true);
      });
}

// Puts every part of the scene into its start state for lvlNum, where 0 stands for the stored
// current level. The order matters: UpdateCurrentLevelData has to run before the catalogue
// lookups, which use the level and the id it sets, and ResetGameObjects before the video set-up,
// because it disables all videos.
void GameSceneContext::PrepareLevelData(int lvlNum) {
  bool newDesign = _refs._remoteConfigsManager->IsNewGameDesign();
  HideAbilitiesButtons();
  _refs._ballSpawnerManager->SetBallType(newDesign ? EBall::BLACK : EBall::DEFAULT);
  _refs._ballSpawnerManager->SetTrailRenderer(newDesign);
  _refs._warningZoneController->SetWarningZones(GetMoveUpPercent(lvlNum));
  _refs._warningZoneController->ActiveWarningZones();
  _refs._moveObjectsController->ResetPositions();
  _outcome._isLost = false;
  UpdateCurrentLevelData(lvlNum);
  _screens._gameView->SetLevelNumber(lvlNum);
  _screens._failView->SetLevelNumber(lvlNum);
  _refs._ballSpawnerManager->SetCannonCanShoot(true);
  _levelPlay._ballsHitBottom = 0;
  _outcome._lostVariant = ELostVariant::NONE;
  ResetGameObjects();
  ResetProgressBar();
  _refs._bricksSpawnerManager->UpdateLevelBricks(lvlNum, _refs._configs->TimeToSpawn());

  const LevelConst* levelConst =
      _refs._gameDatabaseController->GetLevelConstById(_levelPlay._currentLevelData.Id);
  std::optional<LevelBricksView> levelBricks =
      _refs._gameDatabaseController->GetLevelBricks(_levelPlay._currentLevel);
  // A level without catalogue data gets an empty clip name here, and an empty image name further
  // down, instead of keeping values from elsewhere.
  _levelPlay._currentLevelData.WinVideoClip = levelConst ? levelConst->WinVideoClip : std::string();
  int totalBricks = levelBricks ? static_cast<int>(levelBricks->bricks.size()) : 0;
  // Returns the burst to the configured number, which also drops a 1 or 100 left by an ability
  // that was chosen but never fired.
  _refs._ballSpawnerManager->SetBurst(_refs._configs->BallsPerShot());

  ImageView* image = _refs._backgroundManager->BackgroundView()->ImageBackground();
  if (IsLevelWithVideo()) {
    if (image) image->gameObject().SetActive(false);
    // Only one video set-up may run at a time, so the handle of an earlier one is stopped before
    // it is overwritten.
    if (_levelPlay._resetLevelVideoControllerCoroutine)
      _refs._coroutineManager->Stop(_levelPlay._resetLevelVideoControllerCoroutine);
    _levelPlay._currentLevelData.LevelVideoClip = levelConst->LevelVideoClip;
    _levelPlay._resetLevelVideoControllerCoroutine = _refs._backgroundManager->SetupLevelVideo(
        _levelPlay._currentLevelData, totalBricks, _refs._configs->TimeToSpawn());
    _refs._backgroundManager->SetWinVideo(_levelPlay._currentLevelData);
  } else {
    _refs._backgroundManager->DisableAllVideos();
    _levelPlay._currentLevelData.BackgroundImage =
        levelConst ? levelConst->BackgroundImage : std::string();
    _levelPlay._setImageBackgroundCoroutine = _refs._backgroundManager->SetImageBackground(
        _levelPlay._currentLevelData, totalBricks, _refs._configs->TimeToSpawn());
  }
  _refs._adsManager->ShowTopBanner(true);
  // Start events are sent only when the player is not replaying a level already passed, so replays
  // do not count as new starts.
  if (!IsPlayPassedLevelAgain()) {
    _refs._apiManager->SendStartLvl(std::to_string(_levelPlay._currentLevel));
    SendEvent("start_level");
    SendEvent("start_lvl_" + std::to_string(_levelPlay._currentLevel));
  }
}

// Resolves the requested number to a level of the catalogue. 0 takes the stored level, and a
// number above the count goes back by one: with 30 levels, asking for 31 after the last one gives
// 30 again.
void GameSceneContext::UpdateCurrentLevelData(int lvlNum) {
  if (lvlNum == 0)
    _levelPlay._currentLevel = StoredCurrentLevel();
  else
    _levelPlay._currentLevel = lvlNum > _startup._levelsCount ? lvlNum - 1 : lvlNum;
  _levelPlay._currentLevelData = _refs._storageController->GetLevelById(_levelPlay._currentLevel);
  _levelPlay._hasCurrentLevelData = true;
}

void GameSceneContext::ResetGameObjects() {
  _refs._viewManager->HideView(EView::MAIN, true);
  _refs._viewManager->ShowView(EView::GAME, true);
  if (engine::GameObject* topPanel = _screens._gameView->TopPanel()) topPanel->SetActive(true);
  SetStopBallsButtonState(false);
  _refs._sceneLimitsView->SetActive(true);
  _refs._backgroundManager->DisableAllVideos();
}

// Starts a new attempt with no steps used and the configured total. OnShootingStarted counts up
// from here and OnAllBallDestroyed compares the two.
void GameSceneContext::ResetProgressBar() {
  _levelPlay._usedSteps = 0;
  _levelPlay._totalSteps = _refs._configs->Steps();
  _screens._gameView->GameProgressBar()->Reset(0, _levelPlay._totalSteps);
}

void GameSceneContext::OnGameViewShown() {
  bool newDesign = _refs._remoteConfigsManager->IsNewGameDesign();
  _screens._gameView->SetStepsNumber(_refs._configs->Steps());
  _screens._gameView->HideBoostPopup();
  _refs._viewManager->HideView(EView::VIDEO, true);
  // The touch zone's view is spawned on the first showing and reused afterwards. Its wiring to the
  // ball spawner and the moving objects therefore belongs in this branch; repeating it would
  // register the same view again.
  if (!_refs._touchZoneController->IsView()) {
    TouchZoneView* view = _refs._touchZoneController->SpawnView();
    _refs._adaptivePositionController->SetBottomLimit(view->transform(),
                                                      _refs._adaptivePositionController->Delta());
    view->Cannon()->SetCannon(newDesign ? ECannon::BLACK : ECannon::DEFAULT);
    _refs._ballSpawnerManager->SetAim(view->Aim());
    _refs._ballSpawnerManager->SetCannonTransform(view->CannonTransform());
    // From here on the cannon moves together with the other objects the controller shifts after a
    // shot.
    _refs._moveObjectsController->AddObject(view->transform());
  }
  TouchZoneView* view = _refs._touchZoneController->View();
  _refs._touchZoneController->SetActive(true);
  _refs._touchZoneController->Reset();
  view->Cannon()->ResetCannonWrapPosition();
  view->Cannon()->SetBallsCount(_refs._configs->BallsPerShot());
  // Every showing adds a set, also over one that is still there (the game screen shown again
  // without a hide in between); each hide takes out one.
  using C = GameSceneContext;
  engine::Subscriptions& on = _levelPlay._gameViewListeners.emplace_back();
  on.Add(_refs._touchZoneController->PathRaycaster()->OnAimOnBottom, this, &C::AimOnBottom);
  on.Add(view->OnBeginDragE, this, &C::OnBeginDrag);
  on.Add(view->OnEndDragE, this, &C::OnEndDrag);
  on.Add(view->OnDragE, this, &C::OnDrag);
}

void GameSceneContext::OnGameViewHidden() {
  // A hide with no showing before it finds an empty list and removes nothing; pop_back on an empty
  // list would be undefined.
  if (!_levelPlay._gameViewListeners.empty()) _levelPlay._gameViewListeners.pop_back();
  _refs._touchZoneController->SetActive(false);
}

void GameSceneContext::OnStartSpawnedBricks() {
  _refs._touchZoneController->BlockDrag();
}

// Counterpart of OnStartSpawnedBricks: dragging stays blocked until the bricks are in place, and
// only then is the aim hint offered.
void GameSceneContext::OnFinishSpawnedBricks() {
  _refs._touchZoneController->UnBlockDrag();
  TryShowAimHint();
  if (_refs._remoteConfigsManager->IsAbilitiesButtons())
    _refs._abilitiesButtonsView->Show();
  else
    HideAbilitiesButtons();
}

// Showing and ending the hint both choose it here, so a drag ends the same hint that was shown.
AimHintView* GameSceneContext::ChosenAimHint() const {
  return _refs._remoteConfigsManager->IsSmallAimAnimation() ? _screens._gameView->AimHintView2()
                                                            : _screens._gameView->AimHintView();
}

// The first-entrance flag is not cleared here, so the hint returns with each finished spawn until
// OnFirstEntrance clears it.
void GameSceneContext::TryShowAimHint() {
  if (!_refs._storageController->IsFirstEntrance()) return;
  if (AimHintView* hint = ChosenAimHint()) {
    hint->Show();
    hint->Play();
  }
}

// The first drag that interrupts the playing hint ends the first start for good.
void GameSceneContext::OnFirstEntrance() {
  if (!_refs._storageController->IsFirstEntrance()) return;
  AimHintView* hint = ChosenAimHint();
  // A drag made while no hint is playing leaves the flag set, so the hint can still appear later.
  if (!hint || !hint->IsPlaying()) return;
  hint->End();
  hint->Hide();
  _refs._storageController->SetIsFirstEntrance(false);
}

void GameSceneContext::OnBeginDrag(const engine::PointerEventData& /*eventData*/) {
  OnFirstEntrance();
}

void GameSceneContext::OnDrag(const engine::PointerEventData& eventData) {
  _refs._ballSpawnerManager->AlignDirection(eventData);
}

void GameSceneContext::OnEndDrag(const engine::PointerEventData& /*eventData*/) {
  _refs._ballSpawnerManager->InitShooting();
}

void GameSceneContext::AimOnBottom() {
  _refs._ballSpawnerManager->Reset();
  _refs._touchZoneController->AimOnBottom();
}

// Opens the shot and is mirrored by OnAllBallDestroyed: the drag block, the cannon's permission to
// shoot and the stop-balls button set here are all turned back there.
void GameSceneContext::OnShootingStarted() {
  StartGameTimer(static_cast<float>(GAME_IMMEDIATE_TIME));
  _refs._touchZoneController->BlockDrag();
  _refs._bricksSpawnerManager->ActiveBricksCollider();
  // The bar is given the count before this shot and the label the count after it. On the first
  // shot of 10 steps the bar gets 0 of 10 and the label shows 9.
  _screens._gameView->GameProgressBar()->Setup(_levelPlay._usedSteps, _levelPlay._totalSteps);
  _levelPlay._usedSteps += 1;
  _screens._gameView->SetStepsNumber(_levelPlay._totalSteps - _levelPlay._usedSteps);
  _refs._ballSpawnerManager->SetCannonCanShoot(false);
  Logger::Log(Logger::Level::Info, [this] {
    // The aim as the player sees it: degrees from the right, 90 straight up.
    const engine::Transform* cannon = _refs._touchZoneController->View()
                                          ? _refs._touchZoneController->View()->CannonTransform()
                                          : nullptr;
    char aim[16];
    std::snprintf(aim, sizeof aim, "%.1f", cannon ? cannon->Rotation() : 0.0f);
    return "Shot " + std::to_string(_levelPlay._usedSteps) + " of level " +
           std::to_string(_levelPlay._currentLevel) + ": aim " + aim + " degrees, " +
           std::to_string(_refs._ballSpawnerManager->Burst()) + " balls, " +
           std::to_string(_levelPlay._totalSteps - _levelPlay._usedSteps) + " steps left";
  });
  SetStopBallsButtonState(true);
  _refs._soundsManager->TryPlayBackground(ESound::GAME_BACKGROUND_1);
  // Only level 1 reports its single shots. The step is already counted, so the first one is sent
  // as start_shooting_level_1_attempt_1.
  if (_levelPlay._currentLevel == 1)
    SendEvent("start_shooting_level_" + std::to_string(_levelPlay._currentLevel) + "_attempt_" +
              std::to_string(_levelPlay._usedSteps));
  HideAbilitiesButtons();
}

void GameSceneContext::OnBallSpawn(int value) {
  if (TouchZoneView* view = _refs._touchZoneController->View())
    view->Cannon()->SetBallsCount(value);
}

void GameSceneContext::OnShootingEnded() {
  Logger::Log(Logger::Level::Debug, "OnShootingEnded");
}

void GameSceneContext::OnBallHit(Brick* brick, Ball* ball) {
  _refs._soundsManager->TryPlayEffect(ESound::HIT_1);
  if (ball && ball->BallType() == EBall::BOMB) {
    VibrationManager::Vibrate(100);
    if (const BallEffectData* effect = _refs._configs->FindBallEffect(EBall::BOMB);
        effect && effect->particleSystem && brick)
      effect->particleSystem.Instantiate(scene(), &brick->transform());
    // The blast is measured from the ball and reaches three block sizes, so the ball may be
    // destroyed only after this call has used its transform.
    _refs._bricksController->DestroyBricksInRadius(_refs._bricksSpawnerManager->LevelBricks(),
                                                   ball->transform(),
                                                   _refs._configs->BlockSize() * 3.0f);
    ball->DestroyBall();
  }
  // Each hit restarts the count of idle seconds that GameTick uses to decide on the speed-up.
  _levelPlay._tick = 0;
}

void GameSceneContext::OnBrickDestroy(Brick* brick) {
  if (!brick) return;
  const std::vector<EBrickType>& explosive = _refs._bricksController->ExplosionBrickTypes();
  if (std::find(explosive.begin(), explosive.end(), brick->BrickType()) != explosive.end())
    VibrationManager::Vibrate(100);
  // This is a reference to the spawner's own list, not a copy, so the erase below also lowers
  // LevelBricksCount. The brick has to leave the list before the neighbour rule runs, or the chain
  // could meet it again.
  std::vector<engine::Ref<Brick>>& bricks = _refs._bricksSpawnerManager->LevelBricks();
  auto it = std::find_if(bricks.begin(), bricks.end(),
                         [brick](const engine::Ref<Brick>& b) { return b == brick; });
  if (it != bricks.end()) bricks.erase(it);
  // The neighbour rule breaks other bricks inside this call, and each of them comes back here
  // (chains run depth first). Only the outermost call, once the whole chain has run, asks for
  // the last brick: every nested call would see the emptied field too and win again.
  ++_levelPlay._brickDestroyDepth;
  _refs._bricksController->OnBrickDestroy(bricks, brick, _refs._configs->BlockSize());
  --_levelPlay._brickDestroyDepth;
  // If brick A sets off brick B as the last two, the call for B returns at depth 1 with an empty
  // field and does nothing; A then reaches depth 0 and wins once.
  if (_levelPlay._brickDestroyDepth == 0 && _refs._bricksSpawnerManager->LevelBricksCount() == 0)
    OnWin();
}

// The first ball to land decides where the cannon's ball is placed. With 50 balls per shot the
// 50th landing sets the count back to 0, so the next landing counts as a first one again.
void GameSceneContext::OnBallHitEndPanel(engine::Vec2 position) {
  int n = _levelPlay._ballsHitBottom;
  _levelPlay._ballsHitBottom += 1;
  if (n == 0) {
    if (TouchZoneView* view = _refs._touchZoneController->View())
      view->Cannon()->SetBallPosition(position);
  }
  if (_levelPlay._ballsHitBottom == _refs._configs->BallsPerShot()) _levelPlay._ballsHitBottom = 0;
}

void GameSceneContext::OnBallDestroyed(Ball& /*ball*/) {
  // Shows the burst minus the balls still listed: with a burst of 50 and 20 balls in the list the
  // label reads 30.
  if (TouchZoneView* view = _refs._touchZoneController->View())
    view->Cannon()->SetBallsCount(_refs._ballSpawnerManager->Burst() -
                                  static_cast<int>(_refs._ballSpawnerManager->Balls().size()));
}

void GameSceneContext::OnAllBallDestroyed() {
  StopGameTimer();
  _screens._gameView->HideBoostPopup();
  _refs._touchZoneController->UnBlockDrag();
  float moveStep = GetMoveUpValue(_levelPlay._currentLevel);
  SetStopBallsButtonState(false);
  _refs._ballSpawnerManager->SetCannonCanShoot(true);
  const int bricksLeft = _refs._bricksSpawnerManager->LevelBricksCount();
  // Running out of steps loses only while a brick is left. With 10 of 10 steps used, 3 remaining
  // bricks mean a loss, but none means the last shot has already won through OnBrickDestroy.
  const bool outOfSteps = _levelPlay._totalSteps - _levelPlay._usedSteps <= 0 && bricksLeft >= 1;
  Logger::Info("Shot ", _levelPlay._usedSteps, " of level ", _levelPlay._currentLevel,
               " over: ", bricksLeft, " bricks left, ",
               bricksLeft == 0 ? "the level is won"
               : outOfSteps    ? "no steps left"
                               : "the next shot");
  // The loss does not end the method: the field still moves and the abilities are still settled.
  // TryShowAbilitiesButtons defers its offer if the game screen has been hidden by then.
  if (outOfSteps) OnLost(ELostVariant::FINISHED_STEPS);
  TouchZoneView* view = _refs._touchZoneController->View();
  // Read before ResetAbility puts the normal cannon back, since both the rise and the reset below
  // depend on it. A bomb shot does not raise the field.
  bool bombCannon = view && view->Cannon()->Type() == ECannon::BOMB;
  if (!bombCannon) {
    engine::Ref<WarningZoneController> zones = _refs._warningZoneController;
    _refs._moveObjectsController->MoveUpGameObjects(moveStep, [zones] {
      if (zones) zones->ActiveWarningZones();
    });
    // The warning zones are off while the objects move and come back through the callback when the
    // move ends.
    _refs._warningZoneController->DisableWarningZones();
  }
  // A burst of 100 marks an increased shot and the cannon type a bomb shot. ResetAbility offers
  // the buttons itself, so exactly one of the two branches does so.
  if (_refs._ballSpawnerManager->Burst() == INCREASE_BALLS_AMOUNT || bombCannon)
    ResetAbility();
  else
    TryShowAbilitiesButtons();
  TryShowRateModal();
}

void GameSceneContext::OnChangeWarningDistanceState(bool state) {
  _levelPlay._isWarningDistance = state;
}

// Restarts the counters for a new shot and stops an earlier timer, so that two never count at
// once. GameTick adds one to _second per call, so the count means seconds only while duration is
// 1, as OnShootingStarted passes it.
void GameSceneContext::StartGameTimer(float duration) {
  _levelPlay._tick = 0;
  _levelPlay._second = 0;
  _levelPlay._canShowSpeedUpAnimation = true;
  StopGameTimer();
  engine::Ref<GameSceneContext> self(this);
  _levelPlay._timer = _refs._coroutineManager->SetImmediate(duration, true, [self] {
    if (self) self->GameTick();
  });
}

void GameSceneContext::StopGameTimer() {
  // Does nothing if no timer was ever started or the coroutine manager is gone.
  if (_levelPlay._timer && _refs._coroutineManager)
    _refs._coroutineManager->Stop(_levelPlay._timer);
}

void GameSceneContext::GameTick() {
  _levelPlay._second += 1;
  // Idle seconds count from second 6 on, and OnBallHit sets them back to 0. If nothing is hit
  // after second 5, _tick is 1 at second 6 and 2 at second 7.
  if (_levelPlay._second >= 6 && _levelPlay._canShowSpeedUpAnimation) _levelPlay._tick += 1;
  // The hint is offered at seconds 10, 20, 30 and so on until it has been marked as shown.
  if (_refs._remoteConfigsManager->IsStopBallsAnimation() &&
      !_refs._storageController->IsBallStopHintShown() && _levelPlay._second % 10 == 0) {
    if (StopBallsHintView* hint = _refs._abilitiesButtonsView->GetStopBallsHintView()) hint->Show();
  }
  // Speed-ups apply only while a shot is under way, which is when the cannon may not shoot.
  if (!_refs._ballSpawnerManager->CannonCanShoot() && _levelPlay._canShowSpeedUpAnimation) {
    float speed = _refs._configs->BallSpeed();
    if (!_refs._remoteConfigsManager->IsNewSpeedUpAnimation()) {
      // The older variant is a fixed window: double speed from second 10 and normal speed again
      // from second 12, whatever the balls are doing.
      if (_levelPlay._second == 10) {
        _screens._gameView->ShowBoostPopup();
        _refs._ballSpawnerManager->SetBallsSpeed(speed * 2.0f);
      } else if (_levelPlay._second == 12) {
        _screens._gameView->HideBoostPopup();
        _refs._ballSpawnerManager->SetBallsSpeed(speed);
      }
    } else {
      int balls = static_cast<int>(_refs._ballSpawnerManager->Balls().size());
      // From second 8, four or fewer balls are enough, or two idle seconds. Before that only
      // idleness counts, and since _tick is at most 1 at second 6, second 7 is the earliest
      // possible moment.
      if ((_levelPlay._second >= 8 && (balls <= 4 || _levelPlay._tick >= 2)) ||
          (_levelPlay._second >= 6 && _levelPlay._second < 8 && _levelPlay._tick >= 2)) {
        _screens._gameView->ShowBoostPopup();
        _refs._ballSpawnerManager->SetBallsSpeed(speed * 2.0f);
        // Clearing the flag makes this offer once per shot, and it also stops _tick from counting
        // until StartGameTimer sets the flag again.
        _levelPlay._canShowSpeedUpAnimation = false;
      }
    }
  }
  Logger::Debug("Game tick: ", _levelPlay._tick);
  Logger::Debug("Game time (sec): ", _levelPlay._second);
}

}  // namespace salvo
