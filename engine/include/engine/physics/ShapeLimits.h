#pragma once

#include <cmath>

namespace engine::shape_limits {

// Smallest extent handed to Box2D: degenerate sizes (zero, negative, NaN) become this, so a
// collider never asks Box2D for an invalid shape.
constexpr float kMinExtent = 0.001f;
// Largest extent: beyond it the broad-phase and the solver lose precision.
constexpr float kMaxExtent = 1.0e4f;

inline float ClampExtent(float v) {
  v = std::fabs(v);
  if (!(v >= kMinExtent)) return kMinExtent;  // also NaN
  return v > kMaxExtent ? kMaxExtent : v;
}

inline float ClampCoordinate(float v) {
  if (!std::isfinite(v)) return 0.0f;
  return v > kMaxExtent ? kMaxExtent : (v < -kMaxExtent ? -kMaxExtent : v);
}

}  // namespace engine::shape_limits
