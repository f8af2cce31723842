#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Component.h"

namespace salvo {

// A warning zone above the bottom panel: a trigger box whose height is a number of cells.
class WarningZoneView : public engine::Component {
 public:
  void SetBoxCollider2D(engine::BoxCollider2D* collider) { _boxCollider2D = collider; }
  engine::BoxCollider2D* BoxCollider() const { return _boxCollider2D.Get(); }

  // Height := first height × `blockAmount`, growing upward from the bottom edge. Every call
  // starts from the collider as it was at the first call.
  void SetSize(float blockAmount);

 private:
  engine::Ref<engine::BoxCollider2D> _boxCollider2D;
  bool _isFirstEnter = true;
  engine::Vec2 _boxCollider2DOffset;
  engine::Vec2 _boxCollider2DSize;
};

}  // namespace salvo
