// The four abilities between shots and the stop-balls button during one.
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "field/AbilitiesButtonsView.h"
#include "field/Brick.h"
#include "field/CannonView.h"
#include "field/MoveObjectsController.h"
#include "field/SpawnerBallController.h"
#include "field/SpawnerBrickController.h"
#include "field/StopBallsHintView.h"
#include "field/TouchZoneController.h"
#include "field/TouchZoneView.h"
#include "field/WarningZoneController.h"
#include "flow/GameSceneContext.h"
#include "presentation/VibrationManager.h"
#include "progress/StorageController.h"
#include "screens/GameView.h"
#include "services/RemoteConfigsManager.h"

namespace salvo {

// Applies the ability the player picked between two shots and undoes its traces afterwards. Bomb
// and the ball increase only load the next shot, so the buttons stay hidden until
// OnAllBallDestroyed recognises that shot and calls ResetAbility. Line down and number halving act
// on the field at once and bring the buttons back through the callback they are given. The
// stop-balls button belongs to the shot itself: it ends the shooting early and settles whether its
// hint counts as shown.
void GameSceneContext::OnAbility(EAbility ability) {
  HideAbilitiesButtons();
  engine::Ref<GameSceneContext> self(this);
  auto showButtons = [self] {
    if (self) self->TryShowAbilitiesButtons();
  };
  switch (ability) {
    case EAbility::BOMB:
      OnBomb();
      break;
    case EAbility::LINE_DOWN:
      OnLineDown(showButtons);
      break;
    case EAbility::DEVIDE_NUMBER_TWICE:
      OnDevideNumbers(showButtons);
      break;
    case EAbility::INCREASE_BALLS_PLUS_50:
      OnIncreaseBallsAmount();
      break;
  }
}

// Loads a single bomb ball. The cannon type set here is also the mark of a bomb shot:
// OnAllBallDestroyed reads it to skip the field's rise and to call ResetAbility, which turns the
// hidden count label on again.
void GameSceneContext::OnBomb() {
  TouchZoneView* view = _refs._touchZoneController->View();
  if (!view) return;
  view->Cannon()->SetCannon(ECannon::BOMB);
  _refs._ballSpawnerManager->SetBurst(1);
  view->Cannon()->SetBallsCount(1);
  if (engine::GameObject* label = view->Cannon()->BallsCount()) label->SetActive(false);
  _refs._ballSpawnerManager->SetBallType(EBall::BOMB);
  _refs._ballSpawnerManager->SetTrailRenderer(false);
}

void GameSceneContext::OnLineDown(std::function<void()> onComplete) {
  float moveStep = GetMoveUpValue(_levelPlay._currentLevel);
  // With no step left to go down, the callback still runs, otherwise the ability buttons would
  // stay hidden. During a move the warning zones are off, and its completion turns them on before
  // the buttons return.
  if (_refs._moveObjectsController->MoveDownTimes() >= 1) {
    engine::Ref<WarningZoneController> zones = _refs._warningZoneController;
    _refs._moveObjectsController->MoveDownGameObjects(moveStep, 1, [zones, onComplete] {
      if (zones) zones->ActiveWarningZones();
      if (onComplete) onComplete();
    });
    _refs._warningZoneController->DisableWarningZones();
  } else if (onComplete) {
    onComplete();
  }
}

void GameSceneContext::OnDevideNumbers(std::function<void()> onComplete) {
  VibrationManager::Vibrate(100);
  // Bricks that break during the loop leave the live list.
  std::vector<engine::Ref<Brick>> bricks = _refs._bricksSpawnerManager->LevelBricks();
  for (const engine::Ref<Brick>& ref : bricks) {
    Brick* brick = ref.Get();
    if (!brick) continue;
    // Only default and moving bricks carry on to the halving; other types keep their toughness.
    if (brick->BrickType() != EBrickType::DEFAULT && brick->BrickType() != EBrickType::MOVING)
      continue;
    // Halves go to the even neighbour: 1 -> 0, 3 -> 2, 5 -> 2.
    brick->Toughness =
        static_cast<int>(std::nearbyint(static_cast<double>(brick->Toughness) * 0.5));
    // A brick at 1 is halved to 0 and breaks, while one at 2 drops to 1 and only plays its hit.
    if (brick->Toughness <= 0)
      brick->PlayDestroy();
    else
      brick->PlayHit();
    // The reference is read again because PlayDestroy may have removed the brick that the raw
    // pointer names.
    if (Brick* still = ref.Get()) still->TryUpdateSprite();
  }
  if (onComplete) onComplete();
}

// Sets the burst to 100 rather than adding to it. The value doubles as a mark: OnAllBallDestroyed
// compares the burst with this constant to know that ResetAbility is due.
void GameSceneContext::OnIncreaseBallsAmount() {
  _refs._ballSpawnerManager->SetBurst(INCREASE_BALLS_AMOUNT);
  if (TouchZoneView* view = _refs._touchZoneController->View())
    view->Cannon()->SetBallsCount(INCREASE_BALLS_AMOUNT);
}

void GameSceneContext::SetNormalLook() {
  bool newDesign = _refs._remoteConfigsManager->IsNewGameDesign();
  _refs._ballSpawnerManager->SetBallType(newDesign ? EBall::BLACK : EBall::DEFAULT);
  _refs._ballSpawnerManager->SetTrailRenderer(newDesign);
}

// Runs after a bomb or increased shot and takes back what OnBomb and OnIncreaseBallsAmount
// changed: cannon look, count label, burst, ball type and trail.
void GameSceneContext::ResetAbility() {
  TryShowAbilitiesButtons();
  if (TouchZoneView* view = _refs._touchZoneController->View()) {
    view->Cannon()->SetCannon(_refs._remoteConfigsManager->IsNewGameDesign() ? ECannon::BLACK
                                                                             : ECannon::DEFAULT);
    view->Cannon()->SetBallsCount(_refs._ballSpawnerManager->Burst());
    if (engine::GameObject* label = view->Cannon()->BallsCount()) label->SetActive(true);
  }
  _refs._ballSpawnerManager->SetBurst(NORMAL_BURST);
  SetNormalLook();
}

// Only over the play: the last balls of a won or lost shot go after its screen has opened.
// The offer is kept until the play comes back (a continue) or the buttons are hidden anyway.
void GameSceneContext::TryShowAbilitiesButtons() {
  if (!_screens._gameView->gameObject().ActiveSelf()) {
    _abilities._abilitiesButtonsDeferred = true;
    return;
  }
  _abilities._abilitiesButtonsDeferred = false;
  if (_refs._remoteConfigsManager->IsAbilitiesButtons()) _refs._abilitiesButtonsView->Show();
}

void GameSceneContext::HideAbilitiesButtons() {
  _abilities._abilitiesButtonsDeferred = false;
  _refs._abilitiesButtonsView->Hide();
}

void GameSceneContext::OnStopBalls() {
  _refs._ballSpawnerManager->OnStopShooting();
  _refs._bricksSpawnerManager->DisableBricksCollider();
  OnShootingEnded();
  StopBallsHintView* hint = _refs._abilitiesButtonsView->GetStopBallsHintView();
  // Read before the button is switched off, because SetStopBallsButtonState hides the hint and
  // IsPlaying could no longer tell that the player followed it. The shown mark is stored last for
  // a similar reason: once it is set, that method leaves the hint alone.
  bool hintPlaying = _refs._remoteConfigsManager->IsStopBallsAnimation() &&
                     !_refs._storageController->IsBallStopHintShown() && hint && hint->IsPlaying();
  SetStopBallsButtonState(false);
  if (hintPlaying) _refs._storageController->SetIsBallStopHintShown(true);
}

// Switching off also hides the hint, but only while the hint feature is on and the hint is not yet
// marked as shown.
void GameSceneContext::SetStopBallsButtonState(bool state) {
  if (engine::GameObject* button = _refs._abilitiesButtonsView->StopBallsGameObject())
    button->SetActive(state);
  if (!state && _refs._remoteConfigsManager->IsStopBallsAnimation() &&
      !_refs._storageController->IsBallStopHintShown()) {
    if (StopBallsHintView* hint = _refs._abilitiesButtonsView->GetStopBallsHintView()) hint->Hide();
  }
}

}  // namespace salvo
