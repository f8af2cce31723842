#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Input.h"
#include "model/ELostVariant.h"
#include "scenes/GameSceneBuilder.h"

namespace salvo {

class Ball;
class Brick;
class TouchZoneView;

// The field mode's part of the game scene. The game's own mediator plays the level; this only
// starts it once the scene is up, watches the spawners' public events to write one JSON line
// per finished shot (and one when a brick reaches the loss line), and can aim and fire by
// itself through the pointer input (autoplay) or hold a drag for a picture of the aim line.
class FieldModePlayer : public engine::Component {
 public:
  // Autoplay spreads its shots between these angles (degrees, 90 is straight up).
  static constexpr float AUTOPLAY_FIRST_ANGLE = 30.0f;
  static constexpr float AUTOPLAY_LAST_ANGLE = 150.0f;

  struct ShotReport {
    int shot = 0;
    int ballsFired = 0;
    int contacts = 0;
    int bricksBroken = 0;
    int bricksLeft = 0;
  };
  using Output = std::function<void(const std::string& line)>;
  // Told the number of levels there are when the asked one has no record.
  using Missing = std::function<void(int levels)>;

  // Wiring, once, before the scene's first frame (the bricks copy the spawner's subscribers
  // as they appear).
  void Setup(const GameSceneBuilder::GameScene& game, Output output);
  // Plays level number `level` through the mediator once the scene has started, or calls
  // `missing` and quits when the catalogue has no such level.
  void PlayLevel(int level, Missing missing);
  // Fires `shots` shots at fixed angles through the pointer input, one after another, then
  // quits the engine; it also ends with a loss, and once no brick is left.
  void Autoplay(int shots);
  // Presses and drags toward `degrees` without letting go (the aim line stays up).
  void HoldDrag(float degrees);

  int BricksLeft() const;
  // The level has finished appearing.
  bool FieldReady() const { return _fieldReady; }
  bool Lost() const { return _lost; }
  int ShotsDone() const { return _shotsDone; }
  const std::vector<ShotReport>& Reports() const { return _reports; }
  TouchZoneView* View() const;

  // "{"shot":1,"balls_fired":50,...}"
  static std::string ToJson(const ShotReport& report);
  // "{"lost":"bottom_panel","after_shots":3,"bricks_left":12}"
  static std::string LostJson(int shotsDone, int bricksLeft);
  static float AutoplayAngle(int shotIndex, int shots);

  // The scene is closing: a shot cut short is not reported.
  void OnDisable() override { _shooting = false; }

 private:
  void OnShootingStarted();
  void OnBallSpawn(int value);
  void OnAllBallDestroyed();
  void OnBallHit(Brick* brick, Ball* ball);
  void OnBrickDestroyed(Brick* brick);
  void OnBrickHitBottom(ELostVariant variant);
  void OnStartSpawnedBricks() { _fieldReady = false; }
  void OnFinishSpawnedBricks() { _fieldReady = true; }
  bool CanAim() const;

  // Screen point toward `degrees` from the cannon, `distance` world units out.
  engine::Vec2 ScreenToward(float degrees, float distance) const;
  void Press(engine::PointerEvent::Type type, engine::Vec2 screen);
  engine::Routine PlayLevelRoutine(int level, Missing missing);
  engine::Routine AutoplayRoutine(int shots);
  engine::Routine HoldDragRoutine(float degrees);

  GameSceneBuilder::GameScene _game;
  Output _output;
  bool _fieldReady = false;
  bool _lost = false;
  bool _autoplaying = false;
  std::vector<ShotReport> _reports;
  ShotReport _current;
  bool _shooting = false;
  int _shotsDone = 0;
};

}  // namespace salvo
