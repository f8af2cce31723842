#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Input.h"
#include "flow/LevelReport.h"
#include "model/EView.h"

namespace engine {
class Button;
class Camera;
class GameObject;
}  // namespace engine

namespace salvo {

class AbilitiesButtonsView;
class AdsManager;
class Configs;
class GameSceneContext;
class MoveObjectsController;
struct ShotField;
class SpriteButton;
class SpawnerBallController;
class SpawnerBrickController;
class StorageController;
class TouchZoneController;
class ViewManager;

// The built-in player of headless runs. It looks at the field only through the scene's public
// components (where the bricks are, their kinds and numbers, the obstacles, the walls and the
// bottom line, the buttons on screen) and plays like a person: pointer presses, drags and taps
// pushed into the engine's input. It reports every level it finishes.
//
// SIMPLE aims at the lowest brick nearest the cannon and takes one continue per level.
// STRONG tries many aims on a copy of what it sees (PredictShot) and takes the best; it halves
// the numbers, brings the panel down when a brick is close to the line and doubles the burst
// when those buttons are offered, recalls balls that no longer hit anything, and takes every
// continue offered (up to MAX_STRONG_CONTINUES). The seed only varies the aims it tries.
class AutoPlayer : public engine::Component {
 public:
  enum class Strength { SIMPLE, STRONG };

  struct Scene {
    GameSceneContext* context = nullptr;
    ViewManager* views = nullptr;
    SpawnerBrickController* bricks = nullptr;
    SpawnerBallController* balls = nullptr;
    TouchZoneController* touchZone = nullptr;
    engine::Camera* camera = nullptr;
    StorageController* storage = nullptr;
    // What STRONG needs besides: the ability buttons, the panel's moves, the two lines at
    // the bottom and the settings (ball size and speed, burst period, block size).
    AbilitiesButtonsView* abilities = nullptr;
    MoveObjectsController* mover = nullptr;
    engine::GameObject* sceneEnd = nullptr;
    engine::GameObject* sceneEndCommon = nullptr;
    const Configs* configs = nullptr;
    // The ads on screen: the player sits through each and closes it once it can.
    AdsManager* ads = nullptr;
  };

  struct Options {
    Strength strength = Strength::SIMPLE;
    std::uint32_t seed = 1;
  };

  // Seconds a screen is looked at before its button is tapped.
  static constexpr float DWELL = 0.6f;
  static constexpr int MAX_CONTINUES = 1;
  static constexpr int MAX_STRONG_CONTINUES = 3;
  // STRONG recalls the balls when no number has changed for this long after the burst.
  static constexpr float RECALL_AFTER = 4.0f;

  AutoPlayer(const Scene& scene, int levels, std::function<void(const LevelReport&)> report,
             std::function<void()> finished);
  AutoPlayer(const Scene& scene, int levels, const Options& options,
             std::function<void(const LevelReport&)> report, std::function<void()> finished);

  bool Finished() const { return _finishedFlag; }
  int LevelsPlayed() const { return _played; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnShowView(EView view);
  void OnShootingStarted();
  void OnAllBallDestroyed();
  bool IsOpen(EView view) const;
  // Queues a tap on `button`'s centre; false when it is not on screen.
  bool Tap(engine::Button* button);
  engine::Button* FindButton(EView view, const char* name) const;
  // An ad on screen: waits for its close button and taps it; true while one is up.
  bool SitThroughAd();
  bool TryShoot();
  // Where to aim: a point in the world.
  engine::Vec2 ChooseTarget(engine::Vec2 cannon) const;
  // STRONG: the aim in degrees whose predicted shot scores best.
  float ChooseAngle(engine::Vec2 cannon);
  ShotField SeenField() const;
  // STRONG between shots: taps an offered ability button; false when none is worth it.
  bool TryAbility();
  // STRONG during a shot: taps the stop-balls button when the balls no longer hit anything.
  bool TryRecall();
  bool TapWorld(SpriteButton* button);
  // Shots the panel can still rise before the lowest brick touches the loss line.
  float RisesLeft(float brickBottom) const;
  int VisibleNumbers() const;
  void Drag(engine::Vec2 cannon, float radians);
  void Record(bool won, int level, int stars);
  void Finish();
  void Push(int waitFrames, engine::PointerEvent::Type type, engine::Vec2 screen);

  Scene _scene;
  int _levels;
  Options _options;
  std::mt19937 _random;
  std::function<void(const LevelReport&)> _report;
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
  double _seconds = 0.0;
  double _longestShot = 0.0;
  double _shotStart = -1.0;
  float _quiet = 0.0f;  // game seconds of this shot without a number changing
  int _numbersSeen = -1;
  bool _winPending = false;
  bool _failPending = false;
  bool _finishedFlag = false;
};

}  // namespace salvo
