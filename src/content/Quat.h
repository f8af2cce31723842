#pragma once

#include <cmath>

#include "engine/core/Math.h"

namespace salvo {

// A stored rotation: a unit quaternion (x, y, z, w). The engine turns objects about z only;
// FromZDegrees and ZDegrees convert between the two.
struct Quat {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quat() = default;
  constexpr Quat(float xv, float yv, float zv, float wv) : x(xv), y(yv), z(zv), w(wv) {}

  static Quat FromZDegrees(float degrees) {
    float half = degrees * engine::kDeg2Rad * 0.5f;
    return {0.0f, 0.0f, std::sin(half), std::cos(half)};
  }
  // The turn about z in degrees, in (-180, 180]; tilts about x and y are dropped.
  float ZDegrees() const {
    float sinZ = 2.0f * (w * z + x * y);
    float cosZ = 1.0f - 2.0f * (y * y + z * z);
    return std::atan2(sinZ, cosZ) * engine::kRad2Deg;
  }

  constexpr bool operator==(const Quat&) const = default;
};

}  // namespace salvo
