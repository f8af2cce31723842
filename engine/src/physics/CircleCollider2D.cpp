/*
 * Turns a radius and an offset into one Box2D circle and rebuilds when the radius changes.
 */
#include "engine/physics/CircleCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeLimits.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  Rebuild();
}

void CircleCollider2D::BuildShapes(Vec2 scale, ShapeSink& sink) const {
  using namespace shape_limits;
  b2CircleShape c;
  // A circle stays round: the larger scale axis sizes it.
  float s = std::max(std::fabs(scale.x), std::fabs(scale.y));
  // With radius 0.5 and scale (2, -3), s is 3 and the radius 1.5; the offset keeps the scale's
  // signs.
  c.m_radius = ClampExtent(radius_ * s);
  c.m_p.Set(ClampCoordinate(Offset().x * scale.x), ClampCoordinate(Offset().y * scale.y));
  sink.Add(c);
}

}  // namespace engine
