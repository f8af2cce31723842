#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/Configs.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Input.h"
#include "field/Brick.h"
#include "scenes/PlayField.h"

namespace salvo {

class BricksController;
class GameDatabaseController;
class SpawnerBrickController;

// Plays the field on its own, before the level flow exists: wires the touch zone and the ball
// spawner the way the game scene's mediator does (drag turns the cannon, release fires,
// aiming at the bottom cancels, contacts count down the bricks, a broken special brick breaks
// its neighbours, the last ball re-arms the cannon and raises the bottom panel) and counts each
// shot. The bricks are either placed beforehand (TrackBricks) or spawned level by level through
// the brick spawner (UseSpawner, PlayLevel). It can also aim and fire by itself (autoplay) or
// hold a drag for a picture of the aim line. A brick on the loss line is reported once and
// ends an autoplay.
class FieldModeController : public engine::Component {
 public:
  // With a layout file the bottom panel rises by this percent of a cell after each shot: the
  // shipped remote default of "move_up_bottom_percent". Levels read the remote values.
  static constexpr int MOVE_UP_BOTTOM_PERCENT = 50;
  // A shot still running after this long is recalled with the stop-balls ability, as a
  // player would, so that a ball caught in a loop cannot hold the field.
  static constexpr float MAX_SHOT_SECONDS = 30.0f;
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

  // Wiring, once: the field, the settings and where the JSON lines (one per finished shot, one
  // for a loss) go.
  void Setup(const PlayField& field, const Configs& configs, Output output);
  // The rules by which special bricks break their neighbours.
  void SetBricksController(BricksController* bricksController) {
    _bricksController = bricksController;
  }
  // The bricks placed for this run (children of the field's bricks object).
  void TrackBricks();
  // The bricks come from `spawner`, as in the game: aiming stays blocked until a level has
  // finished appearing.
  void UseSpawner(SpawnerBrickController& spawner);
  // Spawns level number `level` through the spawner (the remote values must be in), with the
  // bottom panel rising by `moveUpBottomPercent` of a cell after each shot. False, and nothing
  // spawned, when the catalogue has no level of that number.
  bool PlayLevel(const GameDatabaseController& catalogue, int level, int moveUpBottomPercent);

  // Fires `shots` shots at fixed angles through the pointer input, one after another, then
  // quits the engine.
  void Autoplay(int shots);
  // Presses and drags toward `degrees` without letting go (the aim line stays up).
  void HoldDrag(float degrees);

  int BricksLeft() const { return static_cast<int>(LiveBricks().size()); }
  // The bricks are in place and aiming may start.
  bool FieldReady() const { return _fieldReady; }
  bool Lost() const { return _lost; }
  int ShotsDone() const { return _shotsDone; }
  const std::vector<ShotReport>& Reports() const { return _reports; }
  TouchZoneView* View() const { return _view.Get(); }

  // "{"shot":1,"balls_fired":50,...}"
  static std::string ToJson(const ShotReport& report);
  // "{"lost":"bottom_panel","after_shots":3,"bricks_left":12}"
  static std::string LostJson(int shotsDone, int bricksLeft);
  static float AutoplayAngle(int shotIndex, int shots);

  void Update() override;
  // The scene is closing: a shot cut short is not reported.
  void OnDisable() override { _shooting = false; }

 private:
  void OnDrag(const engine::PointerEventData& data);
  void OnEndDrag(const engine::PointerEventData& data);
  void AimOnBottom();
  void OnShootingStarted();
  void OnBallSpawn(int value);
  void OnBallHitEndPanel(engine::Vec2 position);
  void OnBallDestroyed(Ball& ball);
  void OnAllBallDestroyed();
  void OnBallHit(Brick* brick, Ball* ball);
  void OnBrickDestroyed(Brick* brick);
  void OnBrickHitBottom(ELostVariant variant);
  void OnStartSpawnedBricks();
  void OnFinishSpawnedBricks();
  void SetBricksActive(bool active);
  // The live bricks: the spawner's list in level mode, the tracked ones otherwise.
  std::vector<engine::Ref<Brick>>& LiveBricks();
  const std::vector<engine::Ref<Brick>>& LiveBricks() const;

  // Screen point toward `degrees` from the cannon, `fraction` of the way to the farthest
  // point that stays on the field.
  engine::Vec2 ScreenToward(float degrees, float fraction) const;
  void Press(engine::PointerEvent::Type type, engine::Vec2 screen);
  engine::Routine AutoplayRoutine(int shots);
  engine::Routine HoldDragRoutine(float degrees);

  PlayField _field;
  const Configs* _configs = nullptr;
  Output _output;
  engine::Ref<TouchZoneView> _view;
  engine::Ref<SpawnerBrickController> _spawner;
  BricksController* _bricksController = nullptr;
  std::vector<engine::Ref<Brick>> _bricks;
  int _moveUpBottomPercent = MOVE_UP_BOTTOM_PERCENT;
  bool _fieldReady = false;
  bool _lost = false;
  bool _autoplaying = false;
  std::vector<ShotReport> _reports;
  ShotReport _current;
  bool _shooting = false;
  int _ballsHitBottom = 0;
  int _shotsDone = 0;
  double _shotStart = 0.0;
  bool _recalled = false;
};

}  // namespace salvo
