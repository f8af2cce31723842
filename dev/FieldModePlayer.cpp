/*
 * Follows one level through the events of the ball and brick spawners, gathers the figures of the
 * running shot in _current and writes them out as a JSON line when its last ball is gone. The
 * event handlers and the routines meet in a few shared flags: _shooting, _shotsDone, _fieldReady
 * and _lost. A routine pushes pointer events and then polls those flags, so it learns of a shot
 * from the same events that build the report. Setup has to run first, because the rest reads the
 * scene it stores.
 */
#include "dev/FieldModePlayer.h"

#include <cstdio>
#include <string>

#include "content/GameDatabaseController.h"
#include "engine/Engine.h"
#include "engine/core/Diagnostics.h"
#include "engine/render/Camera.h"
#include "field/SpawnerBallController.h"
#include "field/SpawnerBrickController.h"
#include "field/TouchZoneController.h"
#include "field/TouchZoneView.h"
#include "flow/GameSceneContext.h"

namespace salvo {

namespace {

// A release that starts no shot within this time means the drag went nowhere.
constexpr float kFireTimeout = 1.0f;

}  // namespace

// Both spawners must already exist, as they are dereferenced here to subscribe.
void FieldModePlayer::Setup(const GameSceneBuilder::GameScene& game, Output output) {
  _game = game;
  _output = std::move(output);
  SpawnerBallController& balls = *_game.field.ballSpawner;
  balls.OnShootingStarted.Add(this, &FieldModePlayer::OnShootingStarted);
  balls.OnBallSpawn.Add(this, &FieldModePlayer::OnBallSpawn);
  balls.OnAllBallDestroyed.Add(this, &FieldModePlayer::OnAllBallDestroyed);
  SpawnerBrickController& bricks = *_game.bricks;
  bricks.OnBallHit.Add(this, &FieldModePlayer::OnBallHit);
  bricks.OnBrickDestroyed.Add(this, &FieldModePlayer::OnBrickDestroyed);
  bricks.OnBrickHitBottom.Add(this, &FieldModePlayer::OnBrickHitBottom);
  bricks.OnStartSpawnedBricks.Add(this, &FieldModePlayer::OnStartSpawnedBricks);
  bricks.OnFinishSpawnedBricks.Add(this, &FieldModePlayer::OnFinishSpawnedBricks);
}

// Zero alone does not mean a won level, since it is also the answer without a brick spawner. The
// wait in AutoplayRoutine therefore pairs it with _fieldReady.
int FieldModePlayer::BricksLeft() const {
  return _game.bricks ? _game.bricks->LevelBricksCount() : 0;
}

// Asks the controller on each call instead of keeping the pointer. Callers have to expect null,
// which stands for no controller or no view.
TouchZoneView* FieldModePlayer::View() const {
  TouchZoneController* touch = _game.field.touchZoneController;
  return touch && touch->IsView() ? touch->View() : nullptr;
}

bool FieldModePlayer::CanAim() const {
  TouchZoneView* view = View();
  return _fieldReady && view && !view->BlockDragging();
}

void FieldModePlayer::OnShootingStarted() {
  _shooting = true;
  _current = ShotReport{};
  // _shotsDone counts finished shots only, so the first shot gets number 1.
  _current.shot = _shotsDone + 1;
}

void FieldModePlayer::OnBallSpawn(int) {
  ++_current.ballsFired;
}

void FieldModePlayer::OnAllBallDestroyed() {
  // OnDisable clears _shooting, so balls that vanish while the scene closes end here without a
  // report.
  if (!_shooting) return;
  _shooting = false;
  _current.bricksLeft = BricksLeft();
  // Raising the count is what lets AutoplayRoutine go on to its next shot.
  ++_shotsDone;
  _reports.push_back(_current);
  if (_output) _output(ToJson(_current));
}

void FieldModePlayer::OnBallHit(Brick*, Ball*) {
  ++_current.contacts;
}

void FieldModePlayer::OnBrickDestroyed(Brick*) {
  // A brick reports its break once, however many rules reach it, so each counts once.
  ++_current.bricksBroken;
}

void FieldModePlayer::OnBrickHitBottom(ELostVariant) {
  // The game opens its fail screen; the line says so once, and an autoplay ends with it.
  if (_lost) return;
  _lost = true;
  // A shot still in flight is not in after_shots, which holds finished shots only.
  if (_output) _output(LostJson(_shotsDone, BricksLeft()));
  if (_autoplaying) engine().Quit();
}

std::string FieldModePlayer::LostJson(int shotsDone, int bricksLeft) {
  char line[96];
  std::snprintf(line, sizeof line,
                "{\"lost\":\"bottom_panel\",\"after_shots\":%d,\"bricks_left\":%d}", shotsDone,
                bricksLeft);
  return line;
}

std::string FieldModePlayer::ToJson(const ShotReport& r) {
  // Five 32-bit numbers of at most 11 characters each bring the line to 123 characters, so 160
  // leaves room. A new field needs this sum done again.
  char line[160];
  std::snprintf(line, sizeof line,
                "{\"shot\":%d,\"balls_fired\":%d,\"contacts\":%d,\"bricks_broken\":%d,"
                "\"bricks_left\":%d}",
                r.shot, r.ballsFired, r.contacts, r.bricksBroken, r.bricksLeft);
  return line;
}

// Spaces the shots evenly with both end angles included: five shots give 30, 60, 90, 120 and 150
// degrees. A single shot goes straight up, which also keeps the division by shots - 1 away from
// zero.
float FieldModePlayer::AutoplayAngle(int shotIndex, int shots) {
  if (shots <= 1) return 90.0f;
  float t = static_cast<float>(shotIndex) / static_cast<float>(shots - 1);
  return AUTOPLAY_FIRST_ANGLE + (AUTOPLAY_LAST_ANGLE - AUTOPLAY_FIRST_ANGLE) * t;
}

engine::Vec2 FieldModePlayer::ScreenToward(float degrees, float distance) const {
  TouchZoneView* view = View();
  // Without a view or a camera the answer is the zero point, so the routines wait for CanAim
  // before they ask.
  if (!view || !_game.field.camera) return {};
  engine::Vec2 centre = view->CannonTransform()->Position();
  return _game.field.camera->WorldToScreenPoint(centre + engine::Vec2{1.0f, 0.0f}.Rotated(degrees) *
                                                             distance);
}

void FieldModePlayer::Press(engine::PointerEvent::Type type, engine::Vec2 screen) {
  engine::PointerEvent e;
  e.type = type;
  // The same pointer id on each event makes Down, Move and Up one gesture.
  e.pointerId = 0;
  e.position = screen;
  engine().input.Push(e);
}

void FieldModePlayer::PlayLevel(int level, Missing missing) {
  engine().routines.Start(*this, PlayLevelRoutine(level, std::move(missing)));
}

void FieldModePlayer::Autoplay(int shots) {
  // OnBrickHitBottom reads this flag to decide whether a loss also quits the engine.
  _autoplaying = true;
  engine().routines.Start(*this, AutoplayRoutine(shots));
}

void FieldModePlayer::HoldDrag(float degrees) {
  engine().routines.Start(*this, HoldDragRoutine(degrees));
}

engine::Routine FieldModePlayer::PlayLevelRoutine(int level, Missing missing) {
  // The catalogue's answers follow the remote values, which are in once the scene has started.
  engine::WaitUntil started{[this] { return _game.context->IsSceneStarted(); }};
  co_await started;
  // This check comes before the mediator is asked to play, so an unknown level number spawns
  // nothing.
  if (!_game.catalogue->GetLevelBricks(level)) {
    if (missing) missing(_game.catalogue->AmountOfLevels());
    engine().Quit();
    co_return;
  }
  _game.context->PlayLevel(level);
}

engine::Routine FieldModePlayer::AutoplayRoutine(int shots) {
  using Type = engine::PointerEvent::Type;
  for (int k = 0; k < shots; ++k) {
    // Waits are named: g++ 12 destroys a temporary std::function in a co_await operand twice.
    engine::WaitUntil ready{[this] {
      // The second alternative ends the wait on a cleared field even if aiming is blocked; without
      // it the routine could hang there after a win.
      return (CanAim() && _game.field.ballSpawner->CannonCanShoot() && !_shooting) ||
             (_fieldReady && BricksLeft() == 0);
    }};
    co_await ready;
    // The level is won: nothing is left to aim at.
    if (BricksLeft() == 0) break;
    const float angle = AutoplayAngle(k, shots);
    // Press on the cannon, drag out (the first drag event turns the cannon, the second draws
    // from there), release: the same events a mouse sends.
    Press(Type::Down, ScreenToward(angle, 0.0f));
    co_await engine::WaitForNextFrame{};
    Press(Type::Move, ScreenToward(angle, 0.6f));
    co_await engine::WaitForNextFrame{};
    Press(Type::Move, ScreenToward(angle, 1.0f));
    co_await engine::WaitForNextFrame{};
    Press(Type::Up, ScreenToward(angle, 1.0f));
    const int done = k + 1;
    const double released = engine().time.GameTime();
    // _shotsDone is tested too because a very short shot could start and end between two polls,
    // leaving _shooting false again.
    engine::WaitUntil fired{[this, done, released] {
      return _shooting || _shotsDone >= done ||
             engine().time.GameTime() - released > static_cast<double>(kFireTimeout);
    }};
    co_await fired;
    // With neither flag set only the timeout can have ended the wait. Leaving the loop still leads
    // to the Quit below.
    if (!_shooting && _shotsDone < done) {
      engine::Diagnostics::Warn("field: autoplay shot " + std::to_string(done) + " did not fire");
      break;
    }
    engine::WaitUntil ended{[this, done] { return _shotsDone >= done; }};
    co_await ended;
  }
  engine().Quit();
}

// Sends the same press and two drags as an autoplay shot but no Up event, so the pointer is still
// down when the routine ends.
engine::Routine FieldModePlayer::HoldDragRoutine(float degrees) {
  using Type = engine::PointerEvent::Type;
  engine::WaitUntil ready{[this] { return CanAim(); }};
  co_await ready;
  Press(Type::Down, ScreenToward(degrees, 0.0f));
  co_await engine::WaitForNextFrame{};
  Press(Type::Move, ScreenToward(degrees, 0.6f));
  co_await engine::WaitForNextFrame{};
  Press(Type::Move, ScreenToward(degrees, 1.0f));
}

}  // namespace salvo
