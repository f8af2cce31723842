#pragma once

#include "engine/core/Math.h"

namespace salvo {

// A stored position: three floats in world units. The play field is flat, so z stays 0 in
// practice, but level data keeps all three so that files written by any build read back alike.
struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float xv, float yv, float zv = 0.0f) : x(xv), y(yv), z(zv) {}

  static constexpr Vec3 FromXY(engine::Vec2 v) { return {v.x, v.y, 0.0f}; }
  constexpr engine::Vec2 XY() const { return {x, y}; }

  constexpr bool operator==(const Vec3&) const = default;
};

}  // namespace salvo
