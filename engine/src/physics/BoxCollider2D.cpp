/*
 * Turns a size and an offset into one scaled Box2D polygon, clamped to the shape limits, and
 * rebuilds when the size changes.
 */
#include "engine/physics/BoxCollider2D.h"

#include <box2d/box2d.h>

#include "engine/physics/ShapeLimits.h"

namespace engine {

void BoxCollider2D::SetSize(Vec2 size) {
  if (size_ == size) return;
  size_ = size;
  Rebuild();
}

void BoxCollider2D::BuildShapes(Vec2 scale, ShapeSink& sink) const {
  using namespace shape_limits;
  b2PolygonShape box;
  // SetAsBox takes half extents: size 2 at scale 3 passes 3.
  box.SetAsBox(ClampExtent(size_.x * scale.x * 0.5f), ClampExtent(size_.y * scale.y * 0.5f),
               {ClampCoordinate(Offset().x * scale.x), ClampCoordinate(Offset().y * scale.y)},
               0.0f);
  sink.Add(box);
}

}  // namespace engine
