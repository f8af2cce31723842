#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;
class GameObject;

// The rectangle of a UI element, placed inside its parent's rectangle: anchors (fractions of
// the parent), a pivot (fraction of its own rect), the pivot's position from the anchors and a
// size added to the anchors' span. All in canvas units, y up.
//
// The object's Transform local position follows the anchored position (the pivot's offset from
// the parent's pivot), so tweens and code may move either; when the parent's size changes (a new
// screen) the anchored position is kept. Rotation and scale of the Transform turn and scale the
// element about its pivot.
class RectTransform : public Component {
 public:
  Vec2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 v);
  Vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 v);
  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 v);
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }

  // Fills the parent with the given insets (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // A fixed-size box whose anchors and pivot are the same point of the parent.
  void Place(Vec2 anchorAndPivot, Vec2 anchoredPosition, Vec2 size);
  // Makes the rect this size whatever the anchors' span.
  void SetSize(Vec2 size);

  // The rect relative to its own pivot: x = -pivot.x * width.
  Rect GetRect() const;
  Vec2 Size() const;
  // Bounds in canvas space (origin at the canvas' bottom-left corner).
  Rect CanvasRect() const;
  // Corners in canvas space: top-left, top-right, bottom-right, bottom-left.
  void CanvasCorners(Vec2 out[4]) const;
  // A point relative to this rect's pivot, to canvas space and back.
  Vec2 LocalToCanvas(Vec2 local) const;
  Vec2 CanvasToLocal(Vec2 canvasPoint) const;
  // A screen point relative to this rect's pivot; false when not under a canvas.
  bool ScreenToLocal(Vec2 screenPx, Vec2& local) const;
  bool ContainsScreenPoint(Vec2 screenPx) const;

  // Extra scale applied when drawing and hit testing only (pressed feedback).
  float DisplayScale() const { return displayScale_; }
  void SetDisplayScale(float s) { displayScale_ = s; }

  // The canvas this element belongs to (the nearest one up the hierarchy), or null.
  Canvas* GetCanvas() const;
  // The nearest ancestor's RectTransform, or null at the canvas root.
  RectTransform* ParentRect() const;
  bool IsCanvasRoot() const;

  // The RectTransform of `object`, added when it has none.
  static RectTransform& Of(GameObject& object);

  void Awake() override;

 private:
  Vec2 AnchorReference() const;  // where the anchors put the pivot, from the parent's pivot
  void Sync() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100.0f, 100.0f};
  float displayScale_ = 1.0f;
  mutable Vec2 anchored_{};
  mutable Vec2 written_{};  // the local position this component last wrote to the Transform
  mutable bool synced_ = false;
  // What IsCanvasRoot and ParentRect found, kept while the objects they looked at keep the same
  // parent and number of components (a canvas or rect added or taken away changes that count):
  // drawing asks them for every element many times a frame.
  mutable size_t canvasKey_ = 0;
  mutable bool canvasRoot_ = false;
  mutable const GameObject* parentKey_ = nullptr;
  mutable size_t parentComponents_ = 0;
  mutable Ref<RectTransform> parentRect_;
};

}  // namespace engine
