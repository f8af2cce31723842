#pragma once

#include <deque>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Input.h"
#include "model/EView.h"

namespace engine {
class Button;
class Camera;
class GameObject;
}  // namespace engine

namespace salvo {

class GameSceneContext;
class SpawnerBallController;
class SpawnerBrickController;
class StorageController;
class TouchZoneController;
class ViewManager;

// The built-in player of headless runs. It looks at the field only through the scene's public
// components (where the bricks are and their numbers), aims by its own rule and plays like a
// person: pointer presses, drags and taps pushed into the engine's input. It takes a continue
// at most once per level and reports every level it finishes.
class AutoPlayer : public engine::Component {
 public:
  struct Result {
    int level = 0;
    bool won = false;
    int shots = 0;
    int stepsLeft = 0;
    int stars = 0;
    int continues = 0;

    // One line:
    // {"level":..,"result":"won"|"lost","shots":..,"steps_left":..,"stars":..,"continues":..}
    std::string ToJson() const;
  };

  struct Scene {
    GameSceneContext* context = nullptr;
    ViewManager* views = nullptr;
    SpawnerBrickController* bricks = nullptr;
    SpawnerBallController* balls = nullptr;
    TouchZoneController* touchZone = nullptr;
    engine::Camera* camera = nullptr;
    StorageController* storage = nullptr;
  };

  // Seconds a screen is looked at before its button is tapped.
  static constexpr float DWELL = 0.6f;
  static constexpr int MAX_CONTINUES = 1;

  AutoPlayer(const Scene& scene, int levels, std::function<void(const Result&)> report,
             std::function<void()> finished);

  bool Finished() const { return _finishedFlag; }
  int LevelsPlayed() const { return _played; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnShowView(EView view);
  void OnShootingStarted();
  bool IsOpen(EView view) const;
  // Queues a tap on `button`'s centre; false when it is not on screen.
  bool Tap(engine::Button* button);
  engine::Button* FindButton(EView view, const char* name) const;
  bool TryShoot();
  // Where to aim: a point in the world.
  engine::Vec2 ChooseTarget(engine::Vec2 cannon) const;
  void Record(bool won, int level, int stars);
  void Finish();
  void Push(int waitFrames, engine::PointerEvent::Type type, engine::Vec2 screen);

  Scene _scene;
  int _levels;
  std::function<void(const Result&)> _report;
  std::function<void()> _onFinished;
  struct Step {
    int waitFrames;
    engine::PointerEvent event;
  };
  std::deque<Step> _gesture;
  float _dwell = 0.0f;
  float _idle = 0.0f;
  int _played = 0;
  int _shots = 0;
  int _totalShots = 0;
  int _continues = 0;
  bool _winPending = false;
  bool _failPending = false;
  bool _finishedFlag = false;
};

}  // namespace salvo
