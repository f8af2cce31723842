#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

// A named region of a texture page. Sprites come from the procedural atlas made at start
// (a PNG of the same name in assets/sprites/ overrides one).
struct Sprite {
  std::string name;
  int page = -1;         // texture page in the atlas; -1: no texture (solid fill)
  Rect uv;               // normalised region of the page, y down
  Vec2 pixelSize{1, 1};  // size of the region in texels
  float pixelsPerUnit = 100.0f;
  // Nine-slice borders in texels (left, bottom, right, top); all zero: stretch whole.
  float border[4] = {0, 0, 0, 0};
  // Every texel of the region is opaque white: a tinted draw is a solid fill.
  bool solid = false;
  // Looks the same turned about its centre (a disc, a ring): a turned square draw may be
  // drawn upright.
  bool round = false;
};

// Shrinks two opposite nine-slice borders evenly so that together they fit in `span`.
inline void FitBorders(float& first, float& second, float span) {
  if (first + second > span && first + second > 0.0f) {
    float k = span / (first + second);
    first *= k;
    second *= k;
  }
}

}  // namespace engine
