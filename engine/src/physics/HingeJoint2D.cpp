/*
 * Pins the object's own rigidbody to another body, or to the world's ground body, with a Box2D
 * revolute joint. OnEnable registers with the physics world, and OnDisable or the destructor
 * leaves it; in between, the setters here drop the joint and try to build a new one. While a
 * needed body is missing joint_ stays null, and Physics2D::Step tries again.
 */
#include "engine/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include "engine/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"

namespace engine {

HingeJoint2D::~HingeJoint2D() {
  if (physics_) physics_->RemoveJoint(*this);
}

void HingeJoint2D::SetAnchor(Vec2 anchor) {
  anchor_ = anchor;
  Recreate();
}

void HingeJoint2D::SetConnectedAnchor(Vec2 anchor) {
  connectedAnchor_ = anchor;
  // Left on, auto-configuration would overwrite the given anchor in the next TryCreate.
  autoConfigure_ = false;
  Recreate();
}

void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool autoConfigure) {
  autoConfigure_ = autoConfigure;
  Recreate();
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
  connectedBody_ = body;
  Recreate();
}

float HingeJoint2D::JointAngle() const {
  return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * kRad2Deg : 0.0f;
}

float HingeJoint2D::JointSpeed() const {
  return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointSpeed() * kRad2Deg : 0.0f;
}

void HingeJoint2D::OnEnable() {
  engine().physics.AddJoint(*this);
}

void HingeJoint2D::OnDisable() {
  if (physics_) physics_->RemoveJoint(*this);
}

bool HingeJoint2D::TryCreate() {
  if (joint_) return true;
  if (!physics_) return false;
  Rigidbody2D* own = gameObject().GetComponent<Rigidbody2D>();
  if (!own || !own->Body()) return false;
  Rigidbody2D* other = connectedBody_.Get();
  b2Body* otherBody = physics_->GroundBody();
  if (other) {
    // A connected body without its Box2D body must not fall back to the ground, so the joint
    // waits.
    if (!other->Body()) return false;
    otherBody = other->Body();
  }
  // Box2D does not allow a joint from a body to itself.
  if (otherBody == own->Body()) return false;

  Vec2 worldAnchor = transform().TransformPoint(anchor_);
  b2RevoluteJointDef def;
  def.bodyA = otherBody;
  def.bodyB = own->Body();
  // Box2D bodies carry no scale, so the anchor goes through world space instead of being passed as
  // it is.
  def.localAnchorB = own->Body()->GetLocalPoint({worldAnchor.x, worldAnchor.y});
  if (autoConfigure_) {
    def.localAnchorA = otherBody->GetLocalPoint({worldAnchor.x, worldAnchor.y});
    connectedAnchor_ = other ? other->transform().InverseTransformPoint(worldAnchor) : worldAnchor;
  } else {
    // Without a connected body the connected anchor is already a world point.
    Vec2 w = other ? other->transform().TransformPoint(connectedAnchor_) : connectedAnchor_;
    def.localAnchorA = otherBody->GetLocalPoint({w.x, w.y});
  }
  // The pose at creation counts as angle zero, so JointAngle starts again from zero after each
  // rebuild.
  def.referenceAngle = own->Body()->GetAngle() - otherBody->GetAngle();
  def.collideConnected = false;
  // SayGoodbye reads this pointer back to clear joint_.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  joint_ = physics_->World().CreateJoint(&def);
  return true;
}

void HingeJoint2D::DestroyJoint() {
  if (joint_ && physics_) physics_->World().DestroyJoint(joint_);
  joint_ = nullptr;
}

void HingeJoint2D::Recreate() {
  if (!physics_) return;
  DestroyJoint();
  TryCreate();
}

}  // namespace engine
