#pragma once

#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TrailRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Template.h"
#include "field/BaseBall.h"

namespace salvo {

// A flying ball: constant speed in the physics step, bounces from the colliders' materials,
// and once it reaches the bottom line a slide back to the cannon's muzzle, where it goes.
class Ball : public BaseBall {
 public:
  // The pull after a long flight. The world's gravity points down (0, -9.81), so a positive
  // scale brings a ball that bounces flat under the top wall down to the bottom line.
  static constexpr float MAX_SCALE_GRAVITY = 0.03f;
  static constexpr const char* BALL_TAG = "ball";
  static constexpr const char* SCENE_END_TAG = "sceneEnd";

  // The ball's position when it reaches the bottom line.
  engine::Event<engine::Vec2> OnBallHitEndPanel;
  // The ball's object is being destroyed, for whatever reason.
  engine::Event<Ball&> OnBallDestroyed;

  // Sprite, collider radius and type of the look `type`.
  void SetBall(EBall type);
  void SetTrailRenderer(bool state);
  void DestroyBall();
  // The recall: strong gravity pulls the ball down while it keeps its flight speed.
  void MoveToDestroyPub(float moveTime);

  float Speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed; }
  void SetCannon(engine::Transform* cannon);
  bool CanMove() const { return _canMove; }
  bool IsDestroyed() const { return _isDestroyed; }

  // Template set-up.
  void SetRigidbody(engine::Rigidbody2D* rb) { _rb = rb; }
  void SetCircleCollider(engine::CircleCollider2D* collider) { _circleCollider2D = collider; }
  void SetTrail(engine::TrailRenderer* trail) { _trailRenderer = trail; }
  // A ball found outside `bounds` (it left the field through a gap or a fast obstacle) is
  // destroyed, so that every shot ends.
  void SetFieldBounds(engine::Rect bounds) { _fieldBounds = bounds; }
  engine::Rigidbody2D* Rigidbody() const { return _rb; }

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnDestroy() override;

 private:
  static constexpr float RETURN_SPEED = 2.0f;
  static constexpr float RETURN_GRAVITY = 10.0f;
  static constexpr float RETURN_VELOCITY = 0.5f;
  static constexpr float RECALL_GRAVITY = 100.0f;
  static constexpr float ARRIVE_DISTANCE = 0.01f;
  static constexpr float LONG_FLIGHT_WAKE = 2.0f;
  static constexpr int LONG_FLIGHT_LIMIT = 8;

  engine::Vec2 Direction() const;
  // One physics step of the slide toward the muzzle at `speed` units per second.
  void ReturnStep(float speed);
  engine::Routine BallMovementTimer();

  engine::Rigidbody2D* _rb = nullptr;
  float _speed = 5.0f;
  engine::TrailRenderer* _trailRenderer = nullptr;
  engine::CircleCollider2D* _circleCollider2D = nullptr;
  engine::Transform* _cannon = nullptr;
  engine::Ref<engine::GameObject> _cannonObject;  // tells whether `_cannon` is still there
  bool _canMove = true;
  bool _isDestroyed = false;
  float _moveTime = 4.0f;
  engine::RoutineHandle _ballMovementTimer;
  std::optional<engine::Rect> _fieldBounds;
};

}  // namespace salvo
