#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RigidbodyType2D.h"
#include "engine/scene/Component.h"

class b2Body;

namespace engine {

class Collider2D;
class Physics2D;

// A Box2D body for its object. The colliders on the object and on children without a body of
// their own become its fixtures. Settings may be changed at any time; before the body exists
// they are kept and applied when it is made (on enable).
class Rigidbody2D : public Component {
 public:
  Rigidbody2D();
  ~Rigidbody2D() override;

  RigidbodyType2D BodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  float GravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);

  // World units per second.
  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  // Degrees per second, counter-clockwise positive.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  float Mass() const { return mass_; }
  void SetMass(float mass);
  // Linear and angular damping.
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  // Constraints: a frozen axis keeps the value it had when the step began.
  bool FreezePositionX() const { return freezeX_; }
  void SetFreezePositionX(bool freeze);
  bool FreezePositionY() const { return freezeY_; }
  void SetFreezePositionY(bool freeze);
  bool FreezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);

  // An unsimulated body takes part in no contact and no query.
  bool Simulated() const { return simulated_; }
  void SetSimulated(bool simulated);
  // Continuous collision also against other dynamic bodies (always on against static and
  // kinematic ones).
  bool IsBullet() const { return bullet_; }
  void SetBullet(bool bullet);
  // Swept motion: the world moves this body itself, by an exact swept step of its circle
  // collider, instead of through Box2D's solver. It bounces off every other solid shape with
  // the colliders' materials (pushing dynamic bodies by an impulse), several times a step if
  // need be, never ends a step inside a shape and never meets another swept body. Gravity
  // scale, drag, forces and frozen axes act as on any dynamic body; triggers work as before.
  // Meant for small fast balls; a body without a circle collider just drifts.
  bool SweptMotion() const { return swept_; }
  void SetSweptMotion(bool swept);

  // The body's pose as the physics world has it.
  Vec2 Position() const;
  float Rotation() const;
  void AddForce(Vec2 force);
  void WakeUp();

  b2Body* Body() const { return body_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2D;
  friend class Collider2D;
  friend class SweptMotion;

  // Swept motion applies to dynamic bodies only.
  bool IsSwept() const { return swept_ && bodyType_ == RigidbodyType2D::Dynamic; }
  // Sets the Box2D body up for the mode it is in now, after `wasSwept`.
  void ApplySweptFlags(bool wasSwept);
  void CreateBody();
  void DestroyBody();
  void ApplyMass();
  // Before the step: follow code that moved the transform. After: write the pose back.
  void PushPose(float dt);
  void PullPose();

  Physics2D* physics_ = nullptr;
  b2Body* body_ = nullptr;
  int index_ = -1;  // slot in the world's body list
  std::vector<Collider2D*> attached_;

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float gravityScale_ = 1.0f;
  Vec2 velocity_;
  float angularVelocity_ = 0.0f;  // degrees per second
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool freezeX_ = false;
  bool freezeY_ = false;
  bool freezeRotation_ = false;
  bool simulated_ = true;
  bool bullet_ = false;
  bool swept_ = false;
  Vec2 force_;  // forces added since the last step, for swept motion
  // Rank by creation, older first: swept bodies step (and report contacts) in this order.
  std::uint64_t creationOrder_;

  // Pose written to (or read from) the transform last, to tell code moves from our own.
  Vec2 lastPosition_;
  float lastRotation_ = 0.0f;
  // Kinematic bodies moved by code are driven there over one step, then given back the
  // velocity they had.
  bool driven_ = false;
  Vec2 drivenTarget_;
  float drivenRotation_ = 0.0f;
  Vec2 savedVelocity_;
  float savedAngular_ = 0.0f;
  Vec2 frozenPosition_;
};

}  // namespace engine
