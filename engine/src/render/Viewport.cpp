/*
 * Fits a screen into a target at one uniform scale and centres it, leaving bars where the
 * proportions differ.
 */
#include "engine/render/Viewport.h"

#include <cmath>

namespace engine {

Viewport Viewport::Fit(Vec2 targetSize, Vec2 screenSize) {
  Viewport v;
  v.targetSize = {std::max(targetSize.x, 0.0f), std::max(targetSize.y, 0.0f)};
  v.screenSize = screenSize.x > 0.0f && screenSize.y > 0.0f ? screenSize : v.targetSize;
  if (v.screenSize.x <= 0.0f || v.screenSize.y <= 0.0f) {
    v.screenSize = {1, 1};
    v.scale = 0.0f;
    v.rect = {};
    return v;
  }
  // The smaller ratio keeps both sides inside: a 100x200 screen in a 400x400 target gets scale 2
  // and a 200x400 rect at x 100.
  v.scale = std::min(v.targetSize.x / v.screenSize.x, v.targetSize.y / v.screenSize.y);
  float w = v.screenSize.x * v.scale;
  float h = v.screenSize.y * v.scale;
  // Whole-pixel offsets keep the picture crisp inside its bars.
  v.rect = {std::floor((v.targetSize.x - w) * 0.5f), std::floor((v.targetSize.y - h) * 0.5f), w, h};
  return v;
}

}  // namespace engine
