#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite;

// A sprite (or a solid colour without one) in the element's rect: stretched, nine-sliced for
// sprites with borders, or filled partway (progress bars, radial timers).
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  const Sprite* GetSprite() const { return sprite_; }
  void SetSprite(const Sprite* sprite) { sprite_ = sprite; }
  Type ImageType() const { return type_; }
  void SetType(Type type) { type_ = type; }
  FillMethod Method() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }
  // Horizontal: fill from the left (false: from the right); vertical: from the bottom (false:
  // from the top); radial: clockwise from the top (false: counter-clockwise).
  bool FillForward() const { return fillForward_; }
  void SetFillForward(bool v) { fillForward_ = v; }
  // Keep the sprite's aspect inside the rect (simple images).
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool v) { preserveAspect_ = v; }

  void Draw(UiDrawContext& ctx) override;

 private:
  void DrawFilled(UiDrawContext& ctx, Rect local);
  void DrawRadial(UiDrawContext& ctx, Rect local);

  const Sprite* sprite_ = nullptr;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float fillAmount_ = 1.0f;
  bool fillForward_ = true;
  bool preserveAspect_ = false;
};

}  // namespace engine
