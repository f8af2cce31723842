/*
 * Keeps an unscaled size, 1 by 1 at first; the world scale arrives only in BuildShapes.
 */
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size);

 protected:
  void BuildShapes(Vec2 scale, ShapeSink& sink) const override;

 private:
  Vec2 size_{1.0f, 1.0f};
};

}  // namespace engine
