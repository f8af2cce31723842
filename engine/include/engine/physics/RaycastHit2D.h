#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

// Result of a cast. An empty hit (no collider) converts to false; the pointers are valid
// until objects are next destroyed, so use the hit at once.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  // Where the cast shape first touches the collider's surface.
  Vec2 point;
  // Surface normal at `point`, pointing out of the collider.
  Vec2 normal;
  // Centre of the cast shape when it touches (equal to `point` for a ray).
  Vec2 centroid;
  // Travel from the origin to contact, and the same as a fraction of the cast distance.
  float distance = 0.0f;
  float fraction = 0.0f;

  explicit operator bool() const { return collider != nullptr; }
  Transform* transform() const;
};

}  // namespace engine
