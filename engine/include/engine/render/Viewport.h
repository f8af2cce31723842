#pragma once

#include "engine/core/Math.h"

namespace engine {

// Where the screen lies in the render target. Screen pixels (Camera, pointer events, the
// safe area) are mapped uniformly into the letterbox rectangle of the target.
struct Viewport {
  Vec2 targetSize{540, 960};  // render target pixels
  Vec2 screenSize{540, 960};  // Screen pixels
  Rect rect{0, 0, 540, 960};  // the letterbox in target pixels; here rect.y is the top edge
  float scale = 1.0f;         // target pixels per screen pixel

  Vec2 ScreenToTarget(Vec2 p) const { return {rect.x + p.x * scale, rect.y + p.y * scale}; }
  Vec2 TargetToScreen(Vec2 p) const {
    return scale > 0.0f ? Vec2{(p.x - rect.x) / scale, (p.y - rect.y) / scale} : Vec2{};
  }
  // The largest rectangle of the screen's aspect centred in the target.
  static Viewport Fit(Vec2 targetSize, Vec2 screenSize);
};

}  // namespace engine
