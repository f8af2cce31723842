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
#include "engine/scene/GameObject.h"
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

void GameSceneContext::PlayLevel(int index) {
  OnPlayLevel(index);
}

void GameSceneContext::OnPlayLevel(int lvlNum) {
  LoadingWrapper(
      nullptr, [this, lvlNum] { PrepareLevelData(lvlNum); }, 1.0f);
}

void GameSceneContext::OnRestartLevel(int lvlNum) {
  LoadingWrapper(
      [this] {
        if (_setImageBackgroundCoroutine) _coroutineManager->Stop(_setImageBackgroundCoroutine);
        if (ImageView* image = _backgroundManager->BackgroundView()->ImageBackground()) {
          image->ResetImageBackground();
          image->gameObject().SetActive(false);
        }
        _bricksSpawnerManager->StopSpawnPrevLevelObjects();
        _bricksController->DestroyPrevLevelObjects(_bricksSpawnerManager->LevelBricks(),
                                                   _bricksSpawnerManager->DynamicObjects());
      },
      [this, lvlNum] { PrepareLevelData(lvlNum); }, 1.0f);
}

void GameSceneContext::Restart(int currentLevel) {
  _ballSpawnerManager->DestroyAllBalls();
  HideUnderLoading(EView::PAUSE);
  HideUnderLoading(EView::WIN);
  HideUnderLoading(EView::FAIL);
  OnRestartLevel(currentLevel);
}

void GameSceneContext::HideUnderLoading(EView view) {
  BaseView* screen = _viewManager->GetView<BaseView>(view);
  if (!screen || !screen->gameObject().ActiveSelf()) {
    _viewManager->HideView(view, true);
    return;
  }
  engine::GameObject& root = screen->gameObject();
  engine::CanvasGroup* lock = root.GetComponent<engine::CanvasGroup>();
  if (!lock) lock = &root.AddComponent<engine::CanvasGroup>();
  lock->SetInteractable(false);
  engine::Ref<GameSceneContext> self(this);
  engine::Ref<engine::CanvasGroup> group(lock);
  _coroutineManager->SetTimeout(LoadingView::MOVE_SPEED, [self, group, view] {
    if (group) group->SetInteractable(true);
    if (self) self->_viewManager->HideView(view, true);
  });
}

void GameSceneContext::LoadingWrapper(std::function<void()> beforeLoading,
                                      std::function<void()> afterLoading, float time) {
  // A later overlay replaces one still pending: only the latest afterLoading runs.
  if (_coroutine) _coroutineManager->Stop(_coroutine);
  _timerManager->UnFreezeGame();
  _viewManager->ShowView(EView::LOADING, true);
  if (beforeLoading) beforeLoading();
  engine::Ref<GameSceneContext> self(this);
  _coroutine = _coroutineManager->SetTimeout(time, [self, after = std::move(afterLoading)] {
    if (!self) return;
    if (after) after();
    self->_viewManager->HideView(EView::LOADING, true);
  });
}

void GameSceneContext::PrepareLevelData(int lvlNum) {
  bool newDesign = _remoteConfigsManager->IsNewGameDesign();
  HideAbilitiesButtons();
  _ballSpawnerManager->SetBallType(newDesign ? EBall::BLACK : EBall::DEFAULT);
  _ballSpawnerManager->SetTrailRenderer(newDesign);
  _warningZoneController->SetWarningZones(GetMoveUpPercent(lvlNum));
  _warningZoneController->ActiveWarningZones();
  _moveObjectsController->ResetPositions();
  _isLost = false;
  UpdateCurrentLevelData(lvlNum);
  _gameView->SetLevelNumber(lvlNum);
  _failView->SetLevelNumber(lvlNum);
  _ballSpawnerManager->SetCannonCanShoot(true);
  _ballsHitBottom = 0;
  _lostVariant = ELostVariant::NONE;
  ResetGameObjects();
  ResetProgressBar();
  _bricksSpawnerManager->UpdateLevelBricks(lvlNum, _configs->TimeToSpawn());

  const LevelConst* levelConst = _gameDatabaseController->GetLevelConstById(_currentLevelData.Id);
  std::optional<LevelBricksView> levelBricks =
      _gameDatabaseController->GetLevelBricks(_currentLevel);
  _currentLevelData.WinVideoClip = levelConst ? levelConst->WinVideoClip : std::string();
  int totalBricks = levelBricks ? static_cast<int>(levelBricks->bricks.size()) : 0;
  _ballSpawnerManager->SetBurst(_configs->BallsPerShot());

  ImageView* image = _backgroundManager->BackgroundView()->ImageBackground();
  if (IsLevelWithVideo()) {
    if (image) image->gameObject().SetActive(false);
    if (_resetLevelVideoControllerCoroutine)
      _coroutineManager->Stop(_resetLevelVideoControllerCoroutine);
    _currentLevelData.LevelVideoClip = levelConst->LevelVideoClip;
    _resetLevelVideoControllerCoroutine = _backgroundManager->SetupLevelVideo(
        _currentLevelData, totalBricks, _configs->TimeToSpawn());
    _backgroundManager->SetWinVideo(_currentLevelData);
  } else {
    _backgroundManager->DisableAllVideos();
    _currentLevelData.BackgroundImage = levelConst ? levelConst->BackgroundImage : std::string();
    _setImageBackgroundCoroutine = _backgroundManager->SetImageBackground(
        _currentLevelData, totalBricks, _configs->TimeToSpawn());
  }
  _adsManager->ShowTopBanner(true);
  if (!IsPlayPassedLevelAgain()) {
    _apiManager->SendStartLvl(std::to_string(_currentLevel));
    SendEvent("start_level");
    SendEvent("start_lvl_" + std::to_string(_currentLevel));
  }
}

void GameSceneContext::UpdateCurrentLevelData(int lvlNum) {
  if (lvlNum == 0)
    _currentLevel = StoredCurrentLevel();
  else
    _currentLevel = lvlNum > _levelsCount ? lvlNum - 1 : lvlNum;
  _currentLevelData = _storageController->GetLevelById(_currentLevel);
  _hasCurrentLevelData = true;
}

void GameSceneContext::ResetGameObjects() {
  _viewManager->HideView(EView::MAIN, true);
  _viewManager->ShowView(EView::GAME, true);
  if (engine::GameObject* topPanel = _gameView->TopPanel()) topPanel->SetActive(true);
  SetStopBallsButtonState(false);
  _sceneLimitsView->SetActive(true);
  _backgroundManager->DisableAllVideos();
}

void GameSceneContext::ResetProgressBar() {
  _usedSteps = 0;
  _totalSteps = _configs->Steps();
  _gameView->GameProgressBar()->Reset(0, _totalSteps);
}

void GameSceneContext::OnGameViewShown() {
  bool newDesign = _remoteConfigsManager->IsNewGameDesign();
  _gameView->SetStepsNumber(_configs->Steps());
  _gameView->HideBoostPopup();
  _viewManager->HideView(EView::VIDEO, true);
  if (!_touchZoneController->IsView()) {
    TouchZoneView* view = _touchZoneController->SpawnView();
    _adaptivePositionController->SetBottomLimit(view->transform(),
                                                _adaptivePositionController->Delta());
    view->Cannon()->SetCannon(newDesign ? ECannon::BLACK : ECannon::DEFAULT);
    _ballSpawnerManager->SetAim(view->Aim());
    _ballSpawnerManager->SetCannonTransform(view->CannonTransform());
    _moveObjectsController->AddObject(view->transform());
  }
  TouchZoneView* view = _touchZoneController->View();
  _touchZoneController->SetActive(true);
  _touchZoneController->Reset();
  view->Cannon()->ResetCannonWrapPosition();
  view->Cannon()->SetBallsCount(_configs->BallsPerShot());
  // Every showing adds a set, also over one that is still there (the game screen shown again
  // without a hide in between); each hide takes out one.
  using C = GameSceneContext;
  engine::Subscriptions& on = _gameViewListeners.emplace_back();
  on.Add(_touchZoneController->PathRaycaster()->OnAimOnBottom, this, &C::AimOnBottom);
  on.Add(view->OnBeginDragE, this, &C::OnBeginDrag);
  on.Add(view->OnEndDragE, this, &C::OnEndDrag);
  on.Add(view->OnDragE, this, &C::OnDrag);
}

void GameSceneContext::OnGameViewHidden() {
  if (!_gameViewListeners.empty()) _gameViewListeners.pop_back();
  _touchZoneController->SetActive(false);
}

void GameSceneContext::OnStartSpawnedBricks() {
  _touchZoneController->BlockDrag();
}

void GameSceneContext::OnFinishSpawnedBricks() {
  _touchZoneController->UnBlockDrag();
  TryShowAimHint();
  if (_remoteConfigsManager->IsAbilitiesButtons())
    _abilitiesButtonsView->Show();
  else
    HideAbilitiesButtons();
}

AimHintView* GameSceneContext::ChosenAimHint() const {
  return _remoteConfigsManager->IsSmallAimAnimation() ? _gameView->AimHintView2()
                                                      : _gameView->AimHintView();
}

void GameSceneContext::TryShowAimHint() {
  if (!_storageController->IsFirstEntrance()) return;
  if (AimHintView* hint = ChosenAimHint()) {
    hint->Show();
    hint->Play();
  }
}

// The first drag that interrupts the playing hint ends the first start for good.
void GameSceneContext::OnFirstEntrance() {
  if (!_storageController->IsFirstEntrance()) return;
  AimHintView* hint = ChosenAimHint();
  if (!hint || !hint->IsPlaying()) return;
  hint->End();
  hint->Hide();
  _storageController->SetIsFirstEntrance(false);
}

void GameSceneContext::OnBeginDrag(const engine::PointerEventData& /*eventData*/) {
  OnFirstEntrance();
}

void GameSceneContext::OnDrag(const engine::PointerEventData& eventData) {
  _ballSpawnerManager->AlignDirection(eventData);
}

void GameSceneContext::OnEndDrag(const engine::PointerEventData& /*eventData*/) {
  _ballSpawnerManager->InitShooting();
}

void GameSceneContext::AimOnBottom() {
  _ballSpawnerManager->Reset();
  _touchZoneController->AimOnBottom();
}

void GameSceneContext::OnShootingStarted() {
  StartGameTimer(static_cast<float>(GAME_IMMEDIATE_TIME));
  _touchZoneController->BlockDrag();
  _bricksSpawnerManager->ActiveBricksCollider();
  _gameView->GameProgressBar()->Setup(_usedSteps, _totalSteps);
  _usedSteps += 1;
  _gameView->SetStepsNumber(_totalSteps - _usedSteps);
  _ballSpawnerManager->SetCannonCanShoot(false);
  Logger::Log(Logger::Level::Info, [this] {
    // The aim as the player sees it: degrees from the right, 90 straight up.
    const engine::Transform* cannon =
        _touchZoneController->View() ? _touchZoneController->View()->CannonTransform() : nullptr;
    char aim[16];
    std::snprintf(aim, sizeof aim, "%.1f", cannon ? cannon->Rotation() : 0.0f);
    return "Shot " + std::to_string(_usedSteps) + " of level " + std::to_string(_currentLevel) +
           ": aim " + aim + " degrees, " + std::to_string(_ballSpawnerManager->Burst()) +
           " balls, " + std::to_string(_totalSteps - _usedSteps) + " steps left";
  });
  SetStopBallsButtonState(true);
  _soundsManager->TryPlayBackground(ESound::GAME_BACKGROUND_1);
  if (_currentLevel == 1)
    SendEvent("start_shooting_level_" + std::to_string(_currentLevel) + "_attempt_" +
              std::to_string(_usedSteps));
  HideAbilitiesButtons();
}

void GameSceneContext::OnBallSpawn(int value) {
  if (TouchZoneView* view = _touchZoneController->View()) view->Cannon()->SetBallsCount(value);
}

void GameSceneContext::OnShootingEnded() {
  Logger::Log(Logger::Level::Debug, "OnShootingEnded");
}

void GameSceneContext::OnBallHit(Brick* brick, Ball* ball) {
  _soundsManager->TryPlayEffect(ESound::HIT_1);
  if (ball && ball->BallType() == EBall::BOMB) {
    VibrationManager::Vibrate(100);
    if (const BallEffectData* effect = _configs->FindBallEffect(EBall::BOMB);
        effect && effect->particleSystem && brick)
      effect->particleSystem.Instantiate(scene(), &brick->transform());
    _bricksController->DestroyBricksInRadius(_bricksSpawnerManager->LevelBricks(),
                                             ball->transform(), _configs->BlockSize() * 3.0f);
    ball->DestroyBall();
  }
  _tick = 0;
}

void GameSceneContext::OnBrickDestroy(Brick* brick) {
  if (!brick) return;
  const std::vector<EBrickType>& explosive = _bricksController->ExplosionBrickTypes();
  if (std::find(explosive.begin(), explosive.end(), brick->BrickType()) != explosive.end())
    VibrationManager::Vibrate(100);
  std::vector<engine::Ref<Brick>>& bricks = _bricksSpawnerManager->LevelBricks();
  auto it = std::find_if(bricks.begin(), bricks.end(),
                         [brick](const engine::Ref<Brick>& b) { return b == brick; });
  if (it != bricks.end()) bricks.erase(it);
  // The neighbour rule breaks other bricks inside this call, and each of them comes back here
  // (chains run depth first). Only the outermost call, once the whole chain has run, asks for
  // the last brick: every nested call would see the emptied field too and win again.
  ++_brickDestroyDepth;
  _bricksController->OnBrickDestroy(bricks, brick, _configs->BlockSize());
  --_brickDestroyDepth;
  if (_brickDestroyDepth == 0 && _bricksSpawnerManager->LevelBricksCount() == 0) OnWin();
}

void GameSceneContext::OnBallHitEndPanel(engine::Vec2 position) {
  int n = _ballsHitBottom;
  _ballsHitBottom += 1;
  if (n == 0) {
    if (TouchZoneView* view = _touchZoneController->View())
      view->Cannon()->SetBallPosition(position);
  }
  if (_ballsHitBottom == _configs->BallsPerShot()) _ballsHitBottom = 0;
}

void GameSceneContext::OnBallDestroyed(Ball& /*ball*/) {
  if (TouchZoneView* view = _touchZoneController->View())
    view->Cannon()->SetBallsCount(_ballSpawnerManager->Burst() -
                                  static_cast<int>(_ballSpawnerManager->Balls().size()));
}

void GameSceneContext::OnAllBallDestroyed() {
  StopGameTimer();
  _gameView->HideBoostPopup();
  _touchZoneController->UnBlockDrag();
  float moveStep = GetMoveUpValue(_currentLevel);
  SetStopBallsButtonState(false);
  _ballSpawnerManager->SetCannonCanShoot(true);
  const int bricksLeft = _bricksSpawnerManager->LevelBricksCount();
  const bool outOfSteps = _totalSteps - _usedSteps <= 0 && bricksLeft >= 1;
  Logger::Info("Shot ", _usedSteps, " of level ", _currentLevel, " over: ", bricksLeft,
               " bricks left, ",
               bricksLeft == 0 ? "the level is won"
               : outOfSteps    ? "no steps left"
                               : "the next shot");
  if (outOfSteps) OnLost(ELostVariant::FINISHED_STEPS);
  TouchZoneView* view = _touchZoneController->View();
  bool bombCannon = view && view->Cannon()->Type() == ECannon::BOMB;
  if (!bombCannon) {
    engine::Ref<WarningZoneController> zones = _warningZoneController;
    _moveObjectsController->MoveUpGameObjects(moveStep, [zones] {
      if (zones) zones->ActiveWarningZones();
    });
    _warningZoneController->DisableWarningZones();
  }
  if (_ballSpawnerManager->Burst() == INCREASE_BALLS_AMOUNT || bombCannon)
    ResetAbility();
  else
    TryShowAbilitiesButtons();
  TryShowRateModal();
}

void GameSceneContext::OnChangeWarningDistanceState(bool state) {
  _isWarningDistance = state;
}

void GameSceneContext::StartGameTimer(float duration) {
  _tick = 0;
  _second = 0;
  _canShowSpeedUpAnimation = true;
  StopGameTimer();
  engine::Ref<GameSceneContext> self(this);
  _timer = _coroutineManager->SetImmediate(duration, true, [self] {
    if (self) self->GameTick();
  });
}

void GameSceneContext::StopGameTimer() {
  if (_timer && _coroutineManager) _coroutineManager->Stop(_timer);
}

void GameSceneContext::GameTick() {
  _second += 1;
  if (_second >= 6 && _canShowSpeedUpAnimation) _tick += 1;
  if (_remoteConfigsManager->IsStopBallsAnimation() && !_storageController->IsBallStopHintShown() &&
      _second % 10 == 0) {
    if (StopBallsHintView* hint = _abilitiesButtonsView->GetStopBallsHintView()) hint->Show();
  }
  if (!_ballSpawnerManager->CannonCanShoot() && _canShowSpeedUpAnimation) {
    float speed = _configs->BallSpeed();
    if (!_remoteConfigsManager->IsNewSpeedUpAnimation()) {
      if (_second == 10) {
        _gameView->ShowBoostPopup();
        _ballSpawnerManager->SetBallsSpeed(speed * 2.0f);
      } else if (_second == 12) {
        _gameView->HideBoostPopup();
        _ballSpawnerManager->SetBallsSpeed(speed);
      }
    } else {
      int balls = static_cast<int>(_ballSpawnerManager->Balls().size());
      if ((_second >= 8 && (balls <= 4 || _tick >= 2)) ||
          (_second >= 6 && _second < 8 && _tick >= 2)) {
        _gameView->ShowBoostPopup();
        _ballSpawnerManager->SetBallsSpeed(speed * 2.0f);
        _canShowSpeedUpAnimation = false;
      }
    }
  }
  Logger::Debug("Game tick: ", _tick);
  Logger::Debug("Game time (sec): ", _second);
}

}  // namespace salvo
