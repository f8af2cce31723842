#pragma once

namespace engine {

// Surface response of a collider. Box2D mixes two touching materials: friction by the
// geometric mean, bounciness by the larger of the two.
struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0.0f;

  constexpr bool operator==(const PhysicsMaterial2D&) const = default;
};

}  // namespace engine
