/*
 * Converts between screen pixels and a canvas's own units. Each conversion reads the current
 * viewport, derives one scale factor from it and the reference resolution, then multiplies or
 * divides by that factor, so a resized window takes effect on the next call. Screen y grows
 * downward, canvas y grows upward from the bottom left.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::SetReferenceResolution(Vec2 resolution) {
  if (resolution.x > 0.0f && resolution.y > 0.0f) referenceResolution_ = resolution;
}

Rect Canvas::ScreenRect() const {
  Rect r = engine().input.Events().Viewport();
  // A minimised window reports nothing useful; keep the design size so nothing divides by 0.
  if (!(r.width > 0.0f) || !(r.height > 0.0f))
    return {0.0f, 0.0f, referenceResolution_.x, referenceResolution_.y};
  return r;
}

float Canvas::ScaleFactorFor(Vec2 pixelSize) const {
  // The negated comparisons also catch NaN.
  if (!(pixelSize.x > 0.0f) || !(pixelSize.y > 0.0f)) return 1.0f;
  float sx = pixelSize.x / referenceResolution_.x;
  float sy = pixelSize.y / referenceResolution_.y;
  // With a reference of 1000x500 and 2000x500 pixels, sx is 2 and sy is 1: Shrink gives 1, a blend
  // of 0.5 gives about 1.41.
  if (mode_ == ScaleMode::Shrink) return std::min(sx, sy);
  // Blend in log space so that a weight of 0.5 treats doubling and halving alike.
  return std::exp(Lerp(std::log(sx), std::log(sy), match_));
}

float Canvas::ScaleFactor() const {
  Rect r = ScreenRect();
  return ScaleFactorFor({r.width, r.height});
}

Vec2 Canvas::Size() const {
  Rect r = ScreenRect();
  float k = ScaleFactorFor({r.width, r.height});
  return {r.width / k, r.height / k};
}

Vec2 Canvas::ScreenToCanvas(Vec2 screenPx) const {
  Rect r = ScreenRect();
  float k = ScaleFactorFor({r.width, r.height});
  // In a 600-pixel-high viewport at y 0 with k 2, screen y 100 becomes (600 - 100) / 2 = 250.
  return {(screenPx.x - r.x) / k, (r.height - (screenPx.y - r.y)) / k};
}

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const {
  Rect r = ScreenRect();
  float k = ScaleFactorFor({r.width, r.height});
  return {r.x + canvasPoint.x * k, r.y + r.height - canvasPoint.y * k};
}

RectTransform& Canvas::rectTransform() const {
  return RectTransform::Of(gameObject());
}

void Canvas::Awake() {
  rectTransform();
}

void Canvas::OnEnable() {
  engine().input.Events().RegisterCanvas(this);
  registered_ = true;
}

void Canvas::OnDisable() {
  if (registered_) engine().input.Events().UnregisterCanvas(this);
  registered_ = false;
}

}  // namespace engine
