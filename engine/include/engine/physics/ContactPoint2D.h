#pragma once

#include "engine/core/Math.h"

namespace engine {

// One point of a solid contact, in world space.
struct ContactPoint2D {
  Vec2 point;
  // Surface normal pointing away from the other collider, towards the receiving object.
  Vec2 normal;
  // Penetration (negative) or gap (positive) at the moment the contact began.
  float separation = 0.0f;
};

}  // namespace engine
