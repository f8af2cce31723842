/*
 * Holds what drawable elements share: a rect transform looked up once and then cached, a colour
 * multiplied by a tint and adjusted by the draw context, and a rectangular hit test in local
 * coordinates.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

namespace engine {

void Graphic::Awake() {
  rectTransform();
}

RectTransform& Graphic::rectTransform() const {
  if (!rect_) rect_ = &RectTransform::Of(gameObject());
  return *rect_;
}

Color Graphic::DrawColor(const UiDrawContext& ctx) const {
  Color c{color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
  return ctx.Apply(c);
}

bool Graphic::HitTest(Vec2 local) const {
  return rectTransform().GetRect().Contains(local);
}

}  // namespace engine
