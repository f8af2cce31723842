#include "field/Ball.h"

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"

namespace salvo {

void Ball::SetBall(EBall type) {
  if (const BallData* data = GetBall(type)) {
    ApplyLook(*data);
    if (_circleCollider2D) _circleCollider2D->SetRadius(data->colliderRadius);
  }
  _ballType = type;
}

void Ball::SetTrailRenderer(bool state) {
  if (_trailRenderer) _trailRenderer->SetEnabled(state);
}

void Ball::SetCannon(engine::Transform* cannon) {
  _cannon = cannon;
  _cannonObject = cannon ? &cannon->gameObject() : nullptr;
}

void Ball::DestroyBall() {
  if (_isDestroyed || gameObject().IsDestroying()) return;
  _isDestroyed = true;
  scene().Destroy(&gameObject());
}

engine::Vec2 Ball::Direction() const {
  engine::Vec2 v = _rb ? _rb->Velocity() : engine::Vec2{};
  // A ball stopped dead by a contact keeps heading where it faces.
  return v.SqrLength() > 1e-12f ? v.Normalized() : transform().Right();
}

void Ball::Start() {
  if (_rb) _rb->SetVelocity(transform().Right() * _speed);
  _ballMovementTimer = engine().routines.Start(*this, BallMovementTimer());
}

engine::Routine Ball::BallMovementTimer() {
  int counter = 2;
  for (;;) {
    co_await engine::WaitForSeconds{LONG_FLIGHT_WAKE};
    if (counter < LONG_FLIGHT_LIMIT) {
      counter += 2;
      continue;
    }
    // A ball still bouncing after 8 s drifts down a little, out of flat loops.
    if (_rb) _rb->SetGravityScale(MAX_SCALE_GRAVITY);
    co_return;
  }
}

void Ball::FixedUpdate() {
  if (_isDestroyed) return;
  if (_fieldBounds && !_fieldBounds->Contains(transform().Position())) {
    DestroyBall();
    return;
  }
  if (_canMove) {
    if (_rb) _rb->SetVelocity(Direction() * _speed);
    return;
  }
  ReturnStep(_moveTime);
}

void Ball::ReturnStep(float speed) {
  if (!_cannon || !_cannonObject) {
    DestroyBall();
    return;
  }
  engine::Vec2 from = transform().Position();
  engine::Vec2 target = _cannon->Position();
  engine::Vec2 delta = target - from;
  float distance = delta.Length();
  float step = speed * engine().time.FixedDeltaTime();
  if (distance <= step) {
    transform().SetPosition(target);
    // Parked on the muzzle: the slide's small velocity must not carry it off again, so the
    // next step finds it there and lets it go.
    if (_rb) _rb->SetVelocity({});
  } else {
    transform().SetPosition(from + delta * (step / distance));
  }
  if (distance < ARRIVE_DISTANCE) DestroyBall();
}

void Ball::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!other.gameObject().CompareTag(SCENE_END_TAG)) return;
  OnBallHitEndPanel.Invoke(transform().Position());
  // A physics step can carry the ball past the line before the contact is seen: it lands on
  // the floor instead, so its slide to the muzzle runs above the line, not through the panel.
  const engine::Vec2 at = transform().Position();
  const float floor =
      other.Bounds().YMax() + (_circleCollider2D ? _circleCollider2D->Radius() : 0.0f);
  if (at.y < floor) transform().SetPosition({at.x, floor});
  _canMove = false;
  _speed = RETURN_SPEED;
  if (_rb) {
    engine::Vec2 direction = Direction();
    _rb->SetGravityScale(RETURN_GRAVITY);
    _rb->SetVelocity(direction * RETURN_VELOCITY);
    _rb->SetFreezePositionY(true);
  }
}

void Ball::MoveToDestroyPub(float moveTime) {
  if (_rb) {
    engine::Vec2 direction = Direction();
    _rb->SetGravityScale(RECALL_GRAVITY);
    _rb->SetVelocity(direction);
  }
  ReturnStep(moveTime);
}

void Ball::OnDestroy() {
  OnBallDestroyed.Invoke(*this);
}

}  // namespace salvo
