#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A simple polygon in local coordinates, either winding. Convex outlines of up to eight
// points make one shape; others are split into triangles.
class PolygonCollider2D : public Collider2D {
 public:
  PolygonCollider2D();

  const std::vector<Vec2>& Points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);

 protected:
  void BuildShapes(Vec2 scale, ShapeSink& sink) const override;

 private:
  std::vector<Vec2> points_;
};

}  // namespace engine
