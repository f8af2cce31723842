#pragma once

#include <vector>

#include "content/Configs.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/PointerEventData.h"
#include "field/Ball.h"

namespace salvo {

// Fires a shot, a burst of balls that leave the muzzle one after another along the cannon,
// and counts them back. Also turns the cannon toward the finger, changes the speed of the
// flying balls and recalls them all at once.
class SpawnerBallController : public engine::Component {
 public:
  // Game seconds from the release to the end of a shot at most. Balls may still loop for good
  // (straight up and down over an obstacle), so balls still out are recalled as the stop-balls
  // ability does, early enough to be gone by then.
  static constexpr float MAX_SHOT_TIME = 30.0f;

  engine::Event<> OnShootingStarted;
  // The burst has released its last ball, or was stopped.
  engine::Event<> OnShootingEnded;
  // The last ball of the shot is gone (at most once per shot).
  engine::Event<> OnAllBallDestroyed;
  engine::Event<engine::Vec2> OnBallHitEndPanel;
  engine::Event<Ball&> OnBallDestroyed;
  // A ball was released; the argument is how many are still to come.
  engine::Event<int> OnBallSpawn;

  // Starts a shot unless one is still releasing or the cannon may not shoot.
  void InitShooting();
  // Turns the cannon toward the pointer.
  void AlignDirection(const engine::PointerEventData& eventData);
  void SetBallsSpeed(float speed);
  // The stop-balls ability: end the burst, pull every ball down, remove them all shortly.
  void OnStopShooting();
  void DestroyAllBalls();
  void Reset();
  void SetBallType(EBall type) { _ballType = type; }
  // On in the game; tools that time a shot's own length switch the recall at MAX_SHOT_TIME off.
  void SetShotTimeLimit(bool state) { _isShotTimeLimit = state; }
  void SetTrailRenderer(bool state) { _isTrailRenderer = state; }

  bool CannonCanShoot() const { return _cannonCanShoot; }
  void SetCannonCanShoot(bool value) { _cannonCanShoot = value; }
  int Burst() const { return _burst; }
  void SetBurst(int value) { _burst = value; }
  const std::vector<engine::Ref<Ball>>& Balls() const { return _balls; }
  void SetAim(engine::Transform* aim) { _aim = aim; }
  void SetCannonTransform(engine::Transform* cannonTransform) {
    _cannonTransform = cannonTransform;
  }

  // Scene set-up. Until the scene hands its settings, the balls are made with the settings'
  // defaults; the settings outlive the spawner.
  void SetConfigs(const Configs& configs) { _configs = &configs; }
  void SetCamera(engine::Camera* camera) { _camera = camera; }
  void SetBallPrefab(engine::Template ballPrefab) { _ballPrefab = std::move(ballPrefab); }

  // Balls still to release in the running burst.
  int BallsToGenerate() const { return _ballsToGenerate; }
  bool IsAllDestroyed() const { return _isAllDestroyed; }
  bool StopShooting() const { return _stopShooting; }
  EBall BallType() const { return _ballType; }
  bool IsTrailRenderer() const { return _isTrailRenderer; }

 private:
  engine::Routine BurstRoutine();
  engine::Routine DestroyAfter(float seconds);
  engine::Routine ShotTimeLimit();
  void StopShotTimeLimit();
  void SpawnBall();
  void BallGone(Ball& ball);

  static inline const Configs kDefaultConfigs{};
  const Configs* _configs = &kDefaultConfigs;
  engine::Camera* _camera = nullptr;
  engine::Template _ballPrefab;
  engine::Transform* _aim = nullptr;
  engine::Transform* _cannonTransform = nullptr;
  bool _stopShooting = false;
  int _burst = 0;
  int _ballsToGenerate = 0;
  bool _cannonCanShoot = true;
  bool _isAllDestroyed = false;
  EBall _ballType = EBall::DEFAULT;
  bool _isTrailRenderer = false;
  bool _isShotTimeLimit = true;
  std::vector<engine::Ref<Ball>> _balls;
  engine::RoutineHandle _shotTimeLimit;
};

}  // namespace salvo
