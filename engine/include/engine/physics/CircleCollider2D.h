/*
 * Keeps an unscaled radius, 0.5 at first, so its diameter of 1 matches a default box's side.
 */
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void BuildShapes(Vec2 scale, ShapeSink& sink) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
