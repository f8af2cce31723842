#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class b2Joint;

namespace engine {

class Physics2D;
class Rigidbody2D;

// Pins the Rigidbody2D of its object to a point it turns about: on another body, or fixed in
// the world when there is none. Needs a Rigidbody2D on the same object.
class HingeJoint2D : public Component {
 public:
  ~HingeJoint2D() override;

  // The pivot in the object's local coordinates.
  Vec2 Anchor() const { return anchor_; }
  void SetAnchor(Vec2 anchor);
  // The pivot on the connected body (local to it), or in the world without one. With
  // auto-configure on it is taken from the anchor when the joint is made.
  Vec2 ConnectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vec2 anchor);
  bool AutoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool autoConfigure);
  Rigidbody2D* ConnectedBody() const { return connectedBody_.Get(); }
  void SetConnectedBody(Rigidbody2D* body);

  // Degrees and degrees per second of the body relative to the connected one.
  float JointAngle() const;
  float JointSpeed() const;
  bool InWorld() const { return joint_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2D;

  // Makes the Box2D joint once both bodies exist; true when it exists.
  bool TryCreate();
  void DestroyJoint();
  void Recreate();

  Physics2D* physics_ = nullptr;
  int index_ = -1;
  b2Joint* joint_ = nullptr;
  Vec2 anchor_;
  Vec2 connectedAnchor_;
  bool autoConfigure_ = true;
  Ref<Rigidbody2D> connectedBody_;
};

}  // namespace engine
