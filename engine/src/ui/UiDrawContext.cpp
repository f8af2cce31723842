/*
 * Maps canvas coordinates, with y up, to target pixels, with y down. One scale serves both axes,
 * so shapes keep their proportions; the smaller ratio is taken so the whole canvas fits.
 */
#include "engine/ui/UiDrawContext.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

namespace engine {

UiDrawContext::UiDrawContext(Painter& painter, const Canvas& canvas, Rect viewport)
    : painter_(painter) {
  Vec2 size = canvas.Size();
  canvasHeight_ = size.y;
  // An empty canvas or viewport leaves scale_ at its initial value and avoids a division by zero.
  if (size.x > 0.0f && size.y > 0.0f && viewport.width > 0.0f && viewport.height > 0.0f)
    scale_ = std::min(viewport.width / size.x, viewport.height / size.y);
  // Centred when the target's shape differs a little from the screen's.
  origin_ = {viewport.x + (viewport.width - size.x * scale_) * 0.5f,
             viewport.y + (viewport.height - size.y * scale_) * 0.5f};
}

Vec2 UiDrawContext::ToPixels(Vec2 p) const {
  return {origin_.x + p.x * scale_, origin_.y + (canvasHeight_ - p.y) * scale_};
}

Rect UiDrawContext::ToPixelRect(Rect r) const {
  // The upper edge in canvas space becomes the pixel rect's y.
  return {origin_.x + r.x * scale_, origin_.y + (canvasHeight_ - r.YMax()) * scale_,
          r.width * scale_, r.height * scale_};
}

}  // namespace engine
