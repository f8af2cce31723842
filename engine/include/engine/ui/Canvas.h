#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

// Root of a UI tree. Its contents are laid out in canvas units: the design resolution scaled
// to the screen so that the whole design fits (or blending width and height by a weight).
// Canvas space has its origin at the bottom-left corner, x right and y up; its root rect covers
// the whole canvas with the pivot at the centre, so a full-screen panel sits at local (0, 0).
class Canvas : public Component {
 public:
  enum class ScaleMode {
    Shrink,              // the whole design resolution fits on the screen
    MatchWidthOrHeight,  // blend between matching the width (0) and the height (1)
  };

  static constexpr Vec2 kDesignResolution{720.0f, 1280.0f};

  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  Vec2 ReferenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vec2 resolution);
  ScaleMode Mode() const { return mode_; }
  void SetMode(ScaleMode mode) { mode_ = mode; }
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match) { match_ = Clamp01(match); }

  // The screen area the canvas covers, in screen pixels (x, y = top-left corner).
  Rect ScreenRect() const;
  // Screen pixels per canvas unit.
  float ScaleFactor() const;
  // Width and height in canvas units.
  Vec2 Size() const;
  // Scale factor and size for a screen area of `pixelSize`.
  float ScaleFactorFor(Vec2 pixelSize) const;

  Vec2 ScreenToCanvas(Vec2 screenPx) const;
  Vec2 CanvasToScreen(Vec2 canvasPoint) const;

  RectTransform& rectTransform() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int sortingOrder_ = 0;
  Vec2 referenceResolution_ = kDesignResolution;
  ScaleMode mode_ = ScaleMode::Shrink;
  float match_ = 0.0f;
  bool registered_ = false;
};

}  // namespace engine
