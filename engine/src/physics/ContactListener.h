#pragma once

// Box2D's callbacks into the world. They only record: Box2D forbids changing the world while
// it steps, so contacts wait in the queue and the trigger pairs until the step is over.
// Internal to engine/physics (it pulls in Box2D).

#include <box2d/box2d.h>

#include "engine/physics/Physics2D.h"

namespace engine {

class Physics2D::ContactListener final : public b2ContactListener,
                                         public b2ContactFilter,
                                         public b2DestructionListener {
 public:
  explicit ContactListener(Physics2D& physics) : physics_(physics) {}

  // The layers' collision matrix.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  // Solid contacts queue a collision enter; trigger contacts count towards their pair.
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  // Box2D destroys joints and fixtures with their bodies: their components must forget them.
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture* fixture) override;

 private:
  Physics2D& physics_;
};

}  // namespace engine
