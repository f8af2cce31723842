/*
 * Fits a UI rect to the usable part of the screen by turning that area's edges into anchors, as
 * fractions of the screen size; zero delta and offset make the rect match them exactly.
 */
#include "engine/ui/SafeAreaContainer.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void SafeAreaContainer::SetSafeArea(Rect safeArea, Vec2 screenSize) {
  // The negated tests also turn away NaN.
  if (!(screenSize.x > 0.0f) || !(screenSize.y > 0.0f)) return;
  safeArea_ = safeArea;
  RectTransform& rt = RectTransform::Of(gameObject());
  Vec2 min{safeArea.x / screenSize.x, safeArea.y / screenSize.y};
  Vec2 max{safeArea.XMax() / screenSize.x, safeArea.YMax() / screenSize.y};
  rt.SetAnchors({Clamp01(min.x), Clamp01(min.y)}, {Clamp01(max.x), Clamp01(max.y)});
  rt.SetSizeDelta({});
  rt.SetAnchoredPosition({});
}

Rect SafeAreaContainer::FromTopLeft(Rect r, Vec2 screenSize) {
  // On a screen 1000 high, a rect with top 50 and height 800 gets its bottom edge at 150.
  return {r.x, screenSize.y - r.y - r.height, r.width, r.height};
}

}  // namespace engine
