#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

// Fits its RectTransform to the screen's safe area, so that content inside it stays clear of
// notches and rounded corners.
class SafeAreaContainer : public Component {
 public:
  // `safeArea` in screen pixels with y measured from the bottom edge (Rect's convention);
  // `screenSize` in pixels. The anchors become the safe area's fractions of the screen.
  void SetSafeArea(Rect safeArea, Vec2 screenSize);
  // The same from a rectangle whose y is the top edge measured from the top (SDL's way).
  static Rect FromTopLeft(Rect topLeftRect, Vec2 screenSize);
  Rect SafeArea() const { return safeArea_; }

 private:
  Rect safeArea_{};
};

}  // namespace engine
