#pragma once

#include "engine/core/Math.h"

namespace engine {

class Canvas;
class Painter;

// What a UI element draws with: the painter, the mapping from canvas units to target pixels
// (scale and letterbox offset, y flipped) and the alpha of the canvas groups above it.
class UiDrawContext {
 public:
  // `viewport`: where the canvas goes on the target, in target pixels (y = top edge).
  UiDrawContext(Painter& painter, const Canvas& canvas, Rect viewport);

  Painter& painter() const { return painter_; }
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha; }
  // Target pixels per canvas unit.
  float PixelsPerUnit() const { return scale_; }
  Vec2 ToPixels(Vec2 canvasPoint) const;
  // A canvas-space rect as a pixel rect whose y is the top edge (the painter's convention).
  Rect ToPixelRect(Rect canvasRect) const;
  // The colour with the groups' alpha applied.
  Color Apply(Color c) const { return c.WithAlpha(c.a * alpha_); }

 private:
  Painter& painter_;
  float scale_ = 1.0f;
  Vec2 origin_;  // target pixel of the canvas' top-left corner
  float canvasHeight_ = 0.0f;
  float alpha_ = 1.0f;
};

}  // namespace engine
