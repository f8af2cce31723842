#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/physics/ContactPoint2D.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

// A solid contact as seen by one of its two objects. Handed to OnCollisionEnter2D; the
// pointers are valid for the duration of the call only.
struct Collision2D {
  Collider2D* collider = nullptr;       // the other object's collider
  Collider2D* otherCollider = nullptr;  // the receiving object's own collider
  Rigidbody2D* rigidbody = nullptr;     // the other collider's body, null for a static one
  Rigidbody2D* otherRigidbody = nullptr;
  std::array<ContactPoint2D, 2> contacts{};
  int contactCount = 0;
  // Normal of the first contact point: away from the other collider.
  Vec2 normal;
  // Velocity of the other object as seen from the receiving one (other minus own).
  Vec2 relativeVelocity;

  // The other object.
  GameObject& gameObject() const;
  Transform& transform() const;
  const ContactPoint2D& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

}  // namespace engine
