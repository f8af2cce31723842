#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;
class UiDrawContext;

// A visible UI element: it draws inside its RectTransform and, when it is a raycast target,
// takes pointer presses there (an invisible but raycast-target image blocks input too).
class Graphic : public Component {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { raycastTarget_ = v; }
  // Multiplied into the colour when drawn; buttons and toggles set it for their states.
  Color Tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }

  RectTransform& rectTransform() const;
  // The colour to draw with: colour × tint × the groups' alpha.
  Color DrawColor(const UiDrawContext& ctx) const;

  virtual void Draw(UiDrawContext& ctx) = 0;
  // Whether a point (relative to the pivot) takes the pointer; the whole rect by default.
  virtual bool HitTest(Vec2 local) const;

  void Awake() override;

 private:
  Color color_ = Color::White();
  Color tint_ = Color::White();
  bool raycastTarget_ = true;
  mutable RectTransform* rect_ = nullptr;
};

}  // namespace engine
