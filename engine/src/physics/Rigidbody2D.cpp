#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <atomic>
#include <cmath>

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

b2BodyType ToBox2D(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic:
      return b2_dynamicBody;
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
  }
  return b2_dynamicBody;
}

// Shortest signed difference of two angles in degrees.
float DeltaDegrees(float from, float to) {
  return std::remainder(to - from, 360.0f);
}

// Moves beyond this in one step are placements, not motion: kinematic bodies jump there.
constexpr float kTeleportDistance = 2.0f;

}  // namespace

namespace {
// Shared by every world, so ranks never repeat within a run; engines may live on other threads.
std::atomic<std::uint64_t> nextBodyOrder{0};
}  // namespace

Rigidbody2D::Rigidbody2D() : creationOrder_(++nextBodyOrder) {}

Rigidbody2D::~Rigidbody2D() {
  if (physics_) physics_->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (bodyType_ == type) return;
  bodyType_ = type;
  if (!body_) return;
  bool wasSwept = swept_ && body_->GetType() == b2_dynamicBody;
  body_->SetType(ToBox2D(type));
  ApplyMass();
  ApplySweptFlags(wasSwept);
  body_->SetAwake(true);
  physics_->ShapesChanged();
  physics_->SweptBodiesChanged();
}

void Rigidbody2D::SetSweptMotion(bool swept) {
  if (swept_ == swept) return;
  Vec2 v = Velocity();
  bool wasSwept = IsSwept();
  swept_ = swept;
  velocity_ = v;
  if (!body_) return;
  ApplySweptFlags(wasSwept);
  physics_->ShapesChanged();
  physics_->SweptBodiesChanged();
}

// A swept body stands still in Box2D, switched off there: the world moves it.
void Rigidbody2D::ApplySweptFlags(bool wasSwept) {
  if (!body_) return;
  bool swept = IsSwept();
  if (swept == wasSwept) return;
  // Out of Box2D's broad phase and solver altogether: the world's step, trigger pass and
  // queries handle swept bodies themselves.
  body_->SetEnabled(!swept && simulated_);
  body_->SetSleepingAllowed(!swept);
  body_->SetGravityScale(swept ? 0.0f : gravityScale_);
  body_->SetBullet(swept ? false : bullet_);
  if (swept) {
    body_->SetLinearVelocity({0.0f, 0.0f});
    body_->SetAngularVelocity(0.0f);
  } else if (bodyType_ != RigidbodyType2D::Static) {
    // Back in Box2D's hands: it carries on at the swept step's velocity.
    body_->SetLinearVelocity({velocity_.x, velocity_.y});
  }
  body_->SetAwake(true);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (body_ && !IsSwept()) {
    body_->SetGravityScale(scale);
    body_->SetAwake(true);
  }
}

Vec2 Rigidbody2D::Velocity() const {
  if (!body_ || IsSwept()) return velocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  velocity_ = velocity;
  if (body_ && bodyType_ != RigidbodyType2D::Static && !IsSwept()) {
    body_->SetLinearVelocity({velocity.x, velocity.y});
    if (velocity.SqrLength() > 0.0f) body_->SetAwake(true);
  }
}

float Rigidbody2D::AngularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (body_ && bodyType_ != RigidbodyType2D::Static) {
    body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
    if (degreesPerSecond != 0.0f) body_->SetAwake(true);
  }
}

void Rigidbody2D::SetMass(float mass) {
  mass_ = mass > 1e-6f ? mass : 1e-6f;
  ApplyMass();
}

void Rigidbody2D::SetDrag(float drag) {
  drag_ = drag < 0.0f ? 0.0f : drag;
  if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = drag < 0.0f ? 0.0f : drag;
  if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetFreezePositionX(bool freeze) {
  freezeX_ = freeze;
  if (body_) frozenPosition_ = Position();
}

void Rigidbody2D::SetFreezePositionY(bool freeze) {
  freezeY_ = freeze;
  if (body_) frozenPosition_ = Position();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (body_) {
    body_->SetFixedRotation(freeze);
    ApplyMass();
  }
}

void Rigidbody2D::SetSimulated(bool simulated) {
  simulated_ = simulated;
  if (body_) {
    if (!IsSwept()) body_->SetEnabled(simulated);
    physics_->ShapesChanged();
    physics_->SweptBodiesChanged();
  }
}

void Rigidbody2D::SetBullet(bool bullet) {
  bullet_ = bullet;
  if (body_ && !IsSwept()) body_->SetBullet(bullet);
}

Vec2 Rigidbody2D::Position() const {
  if (!body_) return transform().Position();
  b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::Rotation() const {
  return body_ ? body_->GetAngle() * kRad2Deg : transform().Rotation();
}

void Rigidbody2D::AddForce(Vec2 force) {
  if (body_ && IsSwept()) {
    force_ += force;
    return;
  }
  if (body_ && bodyType_ == RigidbodyType2D::Dynamic)
    body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

void Rigidbody2D::OnEnable() {
  engine().physics.AddBody(*this);
}

void Rigidbody2D::OnDisable() {
  if (physics_) physics_->RemoveBody(*this);
}

void Rigidbody2D::CreateBody() {
  b2BodyDef def;
  def.type = ToBox2D(bodyType_);
  Vec2 p = transform().Position();
  float r = transform().Rotation();
  def.position.Set(p.x, p.y);
  def.angle = r * kDeg2Rad;
  def.linearVelocity.Set(velocity_.x, velocity_.y);
  def.angularVelocity = angularVelocity_ * kDeg2Rad;
  def.linearDamping = drag_;
  def.angularDamping = angularDrag_;
  def.gravityScale = gravityScale_;
  def.fixedRotation = freezeRotation_;
  def.bullet = bullet_;
  def.enabled = simulated_;
  body_ = physics_->World().CreateBody(&def);
  lastPosition_ = p;
  lastRotation_ = r;
  frozenPosition_ = p;
  driven_ = false;
  force_ = {};
  ApplySweptFlags(false);
  if (!IsSwept()) physics_->ShapesChanged();
  physics_->SweptBodiesChanged();
}

void Rigidbody2D::DestroyBody() {
  if (!body_) return;
  // Keep what the body was doing, so a reactivated object carries on.
  velocity_ = Velocity();
  angularVelocity_ = AngularVelocity();
  physics_->World().DestroyBody(body_);
  body_ = nullptr;
  if (!IsSwept()) physics_->ShapesChanged();
  physics_->SweptBodiesChanged();
}

void Rigidbody2D::ApplyMass() {
  if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
  body_->ResetMassData();
  b2MassData md;
  body_->GetMassData(&md);
  // Shapes give the centre and the inertia's distribution; the mass is the one chosen here.
  float scale = md.mass > 0.0f ? mass_ / md.mass : 1.0f;
  if (md.mass <= 0.0f) {
    md.center.SetZero();
    md.I = 0.0f;
  }
  md.I *= scale;
  md.mass = mass_;
  if (freezeRotation_) md.I = 0.0f;
  body_->SetMassData(&md);
}

void Rigidbody2D::PushPose(float dt) {
  driven_ = false;
  if (!body_ || !simulated_) return;
  Transform& t = transform();
  Vec2 p = t.Position();
  float r = t.Rotation();
  if (IsSwept()) {
    // Moved by code: it is there now, and the swept step goes on from there.
    if (p != lastPosition_ || r != lastRotation_) {
      body_->SetTransform({p.x, p.y}, r * kDeg2Rad);
      lastPosition_ = p;
      lastRotation_ = r;
      frozenPosition_ = p;
    }
    return;
  }
  if (p != lastPosition_ || r != lastRotation_) {
    if (bodyType_ == RigidbodyType2D::Static) physics_->ShapesChanged();
    b2Vec2 bp = body_->GetPosition();
    float br = body_->GetAngle() * kRad2Deg;
    Vec2 move = p - Vec2{bp.x, bp.y};
    float turn = DeltaDegrees(br, r);
    if (bodyType_ == RigidbodyType2D::Kinematic && dt > 0.0f &&
        move.SqrLength() < kTeleportDistance * kTeleportDistance) {
      // Sweep there during the step so that contacts (and continuous collision) see the motion.
      savedVelocity_ = Velocity();
      savedAngular_ = body_->GetAngularVelocity();
      body_->SetLinearVelocity({move.x / dt, move.y / dt});
      body_->SetAngularVelocity(turn * kDeg2Rad / dt);
      body_->SetAwake(true);
      driven_ = true;
      drivenTarget_ = p;
      drivenRotation_ = r;
    } else {
      body_->SetTransform({p.x, p.y}, r * kDeg2Rad);
      body_->SetAwake(true);
    }
    lastPosition_ = p;
    lastRotation_ = r;
    frozenPosition_ = p;
  }
  if (bodyType_ == RigidbodyType2D::Dynamic && (freezeX_ || freezeY_)) {
    b2Vec2 v = body_->GetLinearVelocity();
    if (freezeX_) v.x = 0.0f;
    if (freezeY_) v.y = 0.0f;
    body_->SetLinearVelocity(v);
    // Cancel gravity on the frozen axis so the solver does not fight the constraint.
    b2Vec2 g = physics_->World().GetGravity();
    float m = body_->GetMass() * gravityScale_;
    body_->ApplyForceToCenter({freezeX_ ? -g.x * m : 0.0f, freezeY_ ? -g.y * m : 0.0f}, false);
  }
}

void Rigidbody2D::PullPose() {
  if (!body_ || !simulated_ || bodyType_ == RigidbodyType2D::Static || IsSwept()) return;
  if (driven_) {
    // Arrived (to float precision): keep the transform on the exact target the code chose.
    body_->SetLinearVelocity({savedVelocity_.x, savedVelocity_.y});
    body_->SetAngularVelocity(savedAngular_);
    driven_ = false;
    return;
  }
  if (!body_->IsAwake()) return;
  if (bodyType_ == RigidbodyType2D::Dynamic && (freezeX_ || freezeY_)) {
    b2Vec2 bp = body_->GetPosition();
    b2Vec2 v = body_->GetLinearVelocity();
    if (freezeX_) {
      bp.x = frozenPosition_.x;
      v.x = 0.0f;
    }
    if (freezeY_) {
      bp.y = frozenPosition_.y;
      v.y = 0.0f;
    }
    body_->SetTransform(bp, body_->GetAngle());
    body_->SetLinearVelocity(v);
  }
  b2Vec2 bp = body_->GetPosition();
  Transform& t = transform();
  t.SetPosition({bp.x, bp.y});
  t.SetRotation(body_->GetAngle() * kRad2Deg);
  // Read back: a parent's transform may round the values.
  lastPosition_ = t.Position();
  lastRotation_ = t.Rotation();
}

}  // namespace engine
