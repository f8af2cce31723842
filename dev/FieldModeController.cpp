/*
 * Plays the field by standing between the touch zone, the ball spawner and the bricks. Drag events
 * aim the spawner and a release asks it to shoot; the spawner's own events then open a shot, count
 * it in _current and close it as one JSON line. Setup stores the field that the other methods use,
 * so it comes first, followed by TrackBricks or by UseSpawner and PlayLevel. The event handlers
 * change _fieldReady, _shooting and _shotsDone, and the autoplay routine waits on them. Autoplay
 * and the held drag push pointer events into the engine's input instead of calling the handlers,
 * so they take the same path as a hand-made drag.
 */
#include "dev/FieldModeController.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "content/GameDatabaseController.h"
#include "engine/Engine.h"
#include "engine/core/Diagnostics.h"
#include "field/BricksController.h"
#include "field/SpawnerBrickController.h"
#include "scenes/FieldStyle.h"

namespace salvo {

namespace {

// Autoplay's drag: pressed on the cannon, then out toward the aim, at most this far, and
// never past this inset from the walls (the pointer must stay on the screen).
constexpr float kDragReach = 2.6f;
constexpr float kWallInset = 0.25f;
// A release that starts no shot within this time means the drag went nowhere.
constexpr float kFireTimeout = 1.0f;

}  // namespace

void FieldModeController::Setup(const PlayField& field, const Configs& configs, Output output) {
  _field = field;
  _configs = &configs;
  _output = std::move(output);

  TouchZoneController& touch = *_field.touchZoneController;
  // A view that already exists is reused. If none can be had, Setup returns before any
  // subscription, and drags and shots do not reach this controller.
  TouchZoneView* view = touch.IsView() ? touch.View() : touch.SpawnView();
  if (!view) return;
  _view = view;
  view->Cannon()->SetCannon(ECannon::DEFAULT);
  SpawnerBallController& spawner = *_field.ballSpawner;
  spawner.SetAim(view->Aim());
  spawner.SetCannonTransform(view->CannonTransform());
  spawner.SetBallType(EBall::DEFAULT);
  spawner.SetTrailRenderer(true);
  spawner.SetBurst(configs.BallsPerShot());
  spawner.SetCannonCanShoot(true);
  if (_field.moveObjects) _field.moveObjects->AddObject(view->transform());
  if (_field.warningZones) {
    // The percentage becomes a fraction here: 50 gives 0.5.
    _field.warningZones->SetWarningZones(MOVE_UP_BOTTOM_PERCENT * 0.01f);
    _field.warningZones->ActiveWarningZones();
  }
  if (_field.sceneLimits) _field.sceneLimits->SetActive(true);

  touch.SetActive(true);
  touch.Reset();
  view->Cannon()->ResetCannonWrapPosition();
  view->Cannon()->SetBallsCount(configs.BallsPerShot());

  // Subscribing comes after the resets above, so events they may raise do not reach handlers while
  // the field is still being prepared.
  touch.PathRaycaster()->OnAimOnBottom.Add(this, &FieldModeController::AimOnBottom);
  view->OnDragE.Add(this, &FieldModeController::OnDrag);
  view->OnEndDragE.Add(this, &FieldModeController::OnEndDrag);
  spawner.OnShootingStarted.Add(this, &FieldModeController::OnShootingStarted);
  spawner.OnBallSpawn.Add(this, &FieldModeController::OnBallSpawn);
  spawner.OnBallHitEndPanel.Add(this, &FieldModeController::OnBallHitEndPanel);
  spawner.OnBallDestroyed.Add(this, &FieldModeController::OnBallDestroyed);
  spawner.OnAllBallDestroyed.Add(this, &FieldModeController::OnAllBallDestroyed);
}

void FieldModeController::TrackBricks() {
  _bricks.clear();
  // Without a bricks object _fieldReady is not set here, and the routines that wait for it do not
  // start aiming.
  if (!_field.bricks) return;
  std::vector<Brick*> found;
  _field.bricks->GetComponentsInChildren(found, true);
  for (Brick* brick : found) {
    // As the brick spawner leaves them once they have appeared.
    brick->transform().SetLocalScale({FieldStyle::kBrickRestScale, FieldStyle::kBrickRestScale});
    brick->Setup(brick->Toughness);
    brick->OnBallHit.Add(this, &FieldModeController::OnBallHit);
    brick->OnBrickDestroyed.Add(this, &FieldModeController::OnBrickDestroyed);
    brick->OnBrickHitBottom.Add(this, &FieldModeController::OnBrickHitBottom);
    _bricks.emplace_back(brick);
  }
  _fieldReady = true;
}

void FieldModeController::UseSpawner(SpawnerBrickController& spawner) {
  // From here on LiveBricks answers with the spawner's list instead of _bricks.
  _spawner = &spawner;
  // Bricks hear the subscribers the spawner has when they appear: these come first.
  spawner.OnBallHit.Add(this, &FieldModeController::OnBallHit);
  spawner.OnBrickDestroyed.Add(this, &FieldModeController::OnBrickDestroyed);
  spawner.OnBrickHitBottom.Add(this, &FieldModeController::OnBrickHitBottom);
  spawner.OnStartSpawnedBricks.Add(this, &FieldModeController::OnStartSpawnedBricks);
  spawner.OnFinishSpawnedBricks.Add(this, &FieldModeController::OnFinishSpawnedBricks);
  // Aiming stays locked until OnFinishSpawnedBricks lifts both the flag and the drag block, so a
  // PlayLevel call has to follow.
  _fieldReady = false;
  _field.touchZoneController->BlockDrag();
}

bool FieldModeController::PlayLevel(const GameDatabaseController& catalogue, int level,
                                    int moveUpBottomPercent) {
  SpawnerBrickController* spawner = _spawner.Get();
  // Every check comes before the first change, so a false result leaves the percentage, the
  // warning zones and the bricks as they were. It also covers a spawner that is gone and a missing
  // Setup.
  if (!spawner || !_configs || !catalogue.GetLevelBricks(level)) return false;
  // Kept because OnAllBallDestroyed needs it after each shot to work out how far the panel rises.
  _moveUpBottomPercent = moveUpBottomPercent;
  if (_field.warningZones) {
    _field.warningZones->SetWarningZones(static_cast<float>(_moveUpBottomPercent) * 0.01f);
    _field.warningZones->ActiveWarningZones();
  }
  spawner->UpdateLevelBricks(level, _configs->TimeToSpawn());
  return true;
}

void FieldModeController::OnStartSpawnedBricks() {
  _fieldReady = false;
  _field.touchZoneController->BlockDrag();
}

void FieldModeController::OnFinishSpawnedBricks() {
  _fieldReady = true;
  _field.touchZoneController->UnBlockDrag();
}

// Returns the list itself, not a copy: OnBrickDestroyed erases from it, and in level mode that
// changes the spawner's own list.
std::vector<engine::Ref<Brick>>& FieldModeController::LiveBricks() {
  if (SpawnerBrickController* spawner = _spawner.Get()) return spawner->LevelBricks();
  return _bricks;
}

const std::vector<engine::Ref<Brick>>& FieldModeController::LiveBricks() const {
  if (SpawnerBrickController* spawner = _spawner.Get()) return spawner->LevelBricks();
  return _bricks;
}

void FieldModeController::SetBricksActive(bool active) {
  if (SpawnerBrickController* spawner = _spawner.Get()) {
    if (active)
      spawner->ActiveBricksCollider();
    else
      spawner->DisableBricksCollider();
    return;
  }
  // A tracked brick may be gone by now, so each reference is resolved before use.
  for (const engine::Ref<Brick>& brick : _bricks)
    if (Brick* b = brick.Get()) b->SetIsBricksActive(active);
}

void FieldModeController::OnDrag(const engine::PointerEventData& data) {
  _field.ballSpawner->AlignDirection(data);
}

// Only asks for a shot. _shooting is set when the spawner reports a start, so a release that fires
// nothing opens no report.
void FieldModeController::OnEndDrag(const engine::PointerEventData&) {
  _field.ballSpawner->InitShooting();
}

void FieldModeController::AimOnBottom() {
  _field.ballSpawner->Reset();
  _field.touchZoneController->AimOnBottom();
}

// Locks both the drag and the cannon for the length of the shot; OnAllBallDestroyed undoes the two
// together. The bricks are made active here, before the balls can reach them.
void FieldModeController::OnShootingStarted() {
  _field.touchZoneController->BlockDrag();
  SetBricksActive(true);
  _field.ballSpawner->SetCannonCanShoot(false);
  _shooting = true;
  _recalled = false;
  _shotStart = engine().time.GameTime();
  _current = ShotReport{};
  // _shotsDone rises only when a shot ends, so the first shot is number 1 and a shot in progress
  // is one ahead of the count.
  _current.shot = _shotsDone + 1;
  _ballsHitBottom = 0;
}

void FieldModeController::OnBallSpawn(int value) {
  // The report counts the events, while the cannon shows the number the spawner passes along.
  ++_current.ballsFired;
  if (TouchZoneView* view = _view.Get()) view->Cannon()->SetBallsCount(value);
}

void FieldModeController::OnBallHitEndPanel(engine::Vec2 position) {
  // Only the first ball back moves the cannon: the next shot starts where it landed.
  if (_ballsHitBottom++ == 0)
    if (TouchZoneView* view = _view.Get()) view->Cannon()->SetBallPosition(position);
}

void FieldModeController::OnBallDestroyed(Ball&) {
  const SpawnerBallController& spawner = *_field.ballSpawner;
  // The cannon shows the balls that are back: with a burst of 50 and 20 balls still in the
  // spawner's list it reads 30.
  if (TouchZoneView* view = _view.Get())
    view->Cannon()->SetBallsCount(spawner.Burst() - static_cast<int>(spawner.Balls().size()));
}

void FieldModeController::OnAllBallDestroyed() {
  // Closes a shot only once, and only if one is open. OnDisable clears the flag, so balls
  // destroyed while the scene closes do not produce a report.
  if (!_shooting) return;
  _shooting = false;
  _field.touchZoneController->UnBlockDrag();
  _field.ballSpawner->SetCannonCanShoot(true);
  if (TouchZoneView* view = _view.Get()) view->Cannon()->SetBallsCount(_field.ballSpawner->Burst());
  if (_field.moveObjects && _configs) {
    // The callback holds a Ref, not a bare pointer, so zones destroyed before it runs are simply
    // skipped. The zones are switched off below for the move, and the callback switches them on
    // again. With a cell of 1.0 and 50 percent the panel rises by 0.5.
    engine::Ref<WarningZoneController> zones(_field.warningZones);
    _field.moveObjects->MoveUpGameObjects(
        _configs->BlockSize() * static_cast<float>(_moveUpBottomPercent) * 0.01f, [zones] {
          if (zones) zones->ActiveWarningZones();
        });
    if (_field.warningZones) _field.warningZones->DisableWarningZones();
  }
  _current.bricksLeft = BricksLeft();
  // Raised before the report is stored and written. The autoplay routine waits for this count, so
  // it must go up exactly once per finished shot.
  ++_shotsDone;
  _reports.push_back(_current);
  if (_output) _output(ToJson(_current));
}

void FieldModeController::OnBallHit(Brick*, Ball*) {
  // Counts touches, not bricks: one brick struck five times adds five.
  ++_current.contacts;
}

void FieldModeController::OnBrickDestroyed(Brick* brick) {
  // A brick reports its break once, however many rules reach it, so each counts once.
  ++_current.bricksBroken;
  // A reference to the real list. The rules called below may break more bricks and come back into
  // this method, and each nested call erases from the same list. The erase is finished before they
  // run, so no iterator is in use when the list changes again.
  std::vector<engine::Ref<Brick>>& live = LiveBricks();
  std::erase_if(live, [brick](const engine::Ref<Brick>& b) { return b == brick; });
  // Out of the list first: a chain of special bricks runs inside this call, depth first.
  if (_bricksController && _configs)
    _bricksController->OnBrickDestroy(live, brick, _configs->BlockSize());
}

void FieldModeController::OnBrickHitBottom(ELostVariant) {
  // There is no fail screen here: say so once; an autoplay ends with it.
  if (_lost) return;
  _lost = true;
  // Only finished shots are counted: a loss during the fourth shot is written with after_shots 3.
  if (_output) _output(LostJson(_shotsDone, BricksLeft()));
  // A field played by hand goes on after the loss line; only autoplay quits.
  if (_autoplaying) engine().Quit();
}

void FieldModeController::Update() {
  // The stop-balls ability for a shot that will not end.
  if (_shooting && !_recalled &&
      engine().time.GameTime() - _shotStart > static_cast<double>(MAX_SHOT_SECONDS)) {
    _recalled = true;
    _field.ballSpawner->OnStopShooting();
  }
}

std::string FieldModeController::LostJson(int shotsDone, int bricksLeft) {
  // The fixed text takes 53 characters and two ints at most 11 each, 75 in all, so the line is not
  // cut short. Longer keys or more fields need a new sum.
  char line[96];
  std::snprintf(line, sizeof line,
                "{\"lost\":\"bottom_panel\",\"after_shots\":%d,\"bricks_left\":%d}", shotsDone,
                bricksLeft);
  return line;
}

std::string FieldModeController::ToJson(const ShotReport& r) {
  // Room for 68 characters of fixed text and five ints of up to 11 characters, 123 in all.
  char line[160];
  std::snprintf(line, sizeof line,
                "{\"shot\":%d,\"balls_fired\":%d,\"contacts\":%d,\"bricks_broken\":%d,"
                "\"bricks_left\":%d}",
                r.shot, r.ballsFired, r.contacts, r.bricksBroken, r.bricksLeft);
  return line;
}

float FieldModeController::AutoplayAngle(int shotIndex, int shots) {
  // Also keeps the division below from dividing by zero: a single shot goes straight up. Five
  // shots give t = 0, 0.25, 0.5, 0.75 and 1, that is 30, 60, 90, 120 and 150 degrees.
  if (shots <= 1) return 90.0f;
  float t = static_cast<float>(shotIndex) / static_cast<float>(shots - 1);
  return AUTOPLAY_FIRST_ANGLE + (AUTOPLAY_LAST_ANGLE - AUTOPLAY_FIRST_ANGLE) * t;
}

engine::Vec2 FieldModeController::ScreenToward(float degrees, float distance) const {
  TouchZoneView* view = _view.Get();
  // Without a view or a camera the result is a default point, so callers wait for the view before
  // they press.
  if (!view || !_field.camera) return {};
  engine::Vec2 centre = view->CannonTransform()->Position();
  // The offset is worked out in world units and only then turned into a screen point. A distance
  // of 0 gives the cannon itself, which is where a press begins.
  return _field.camera->WorldToScreenPoint(centre +
                                           engine::Vec2{1.0f, 0.0f}.Rotated(degrees) * distance);
}

void FieldModeController::Press(engine::PointerEvent::Type type, engine::Vec2 screen) {
  engine::PointerEvent e;
  e.type = type;
  // The same id for down, move and up makes them one pointer's gesture.
  e.pointerId = 0;
  e.position = screen;
  engine().input.Push(e);
}

void FieldModeController::Autoplay(int shots) {
  // Makes a loss quit the engine at once instead of leaving the routine to fire its remaining
  // shots.
  _autoplaying = true;
  engine().routines.Start(*this, AutoplayRoutine(shots));
}

void FieldModeController::HoldDrag(float degrees) {
  engine().routines.Start(*this, HoldDragRoutine(degrees));
}

engine::Routine FieldModeController::AutoplayRoutine(int shots) {
  using Type = engine::PointerEvent::Type;
  for (int k = 0; k < shots; ++k) {
    // Waits are named: g++ 12 destroys a temporary std::function in a co_await operand twice.
    engine::WaitUntil ready{[this] {
      TouchZoneView* view = _view.Get();
      // All of these must hold together. Between shots this is what waits for OnAllBallDestroyed
      // to unlock the drag and re-arm the cannon; before the first shot it waits for the bricks.
      return _fieldReady && view && !view->BlockDragging() &&
             _field.ballSpawner->CannonCanShoot() && !_shooting;
    }};
    co_await ready;
    const float angle = AutoplayAngle(k, shots);
    // Press on the cannon, drag out (the first drag event turns the cannon, the second draws
    // from there), release: the same events a mouse sends.
    Press(Type::Down, ScreenToward(angle, 0.0f));
    // A frame between the events lets each be handled before the next one is pushed.
    co_await engine::WaitForNextFrame{};
    Press(Type::Move, ScreenToward(angle, 0.6f));
    co_await engine::WaitForNextFrame{};
    Press(Type::Move, ScreenToward(angle, 1.0f));
    co_await engine::WaitForNextFrame{};
    Press(Type::Up, ScreenToward(angle, 1.0f));
    const int done = k + 1;
    const double released = engine().time.GameTime();
    // Ends in one of three ways: the shot is running, it has already finished between two checks,
    // or kFireTimeout has passed since the release. Without the second case a very short shot
    // would be taken for one that did not fire.
    engine::WaitUntil fired{[this, done, released] {
      return _shooting || _shotsDone >= done ||
             engine().time.GameTime() - released > static_cast<double>(kFireTimeout);
    }};
    co_await fired;
    // One shot that does not fire ends the whole run: the break leads to the Quit below, so later
    // angles are not tried.
    if (!_shooting && _shotsDone < done) {
      engine::Diagnostics::Warn("field: autoplay shot " + std::to_string(done) + " did not fire");
      break;
    }
    // Has no time limit of its own; a shot that drags on is recalled by Update after
    // MAX_SHOT_SECONDS.
    engine::WaitUntil ended{[this, done] { return _shotsDone >= done; }};
    co_await ended;
  }
  engine().Quit();
}

engine::Routine FieldModeController::HoldDragRoutine(float degrees) {
  using Type = engine::PointerEvent::Type;
  // The press must wait until the drag is unblocked, which in level mode happens when the bricks
  // have finished appearing.
  engine::WaitUntil ready{[this] {
    TouchZoneView* view = _view.Get();
    return _fieldReady && view && !view->BlockDragging();
  }};
  co_await ready;
  Press(Type::Down, ScreenToward(degrees, 0.0f));
  co_await engine::WaitForNextFrame{};
  Press(Type::Move, ScreenToward(degrees, 0.6f));
  co_await engine::WaitForNextFrame{};
  // No Up event follows, so OnEndDrag is not reached from here and no shot starts; the pointer
  // stays down after the routine ends.
  Press(Type::Move, ScreenToward(degrees, 1.0f));
}

}  // namespace salvo
