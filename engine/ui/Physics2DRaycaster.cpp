/*
 * Finds the object under a screen point, giving null when the point is not finite, no main camera
 * exists or no collider on the masked layers is there.
 */
#include "engine/ui/Physics2DRaycaster.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"

namespace engine {

GameObject* Physics2DRaycaster::operator()(Vec2 screenPx) const {
  if (!std::isfinite(screenPx.x) || !std::isfinite(screenPx.y)) return nullptr;
  const Camera* camera = engine_->graphics.MainCamera();
  if (!camera) return nullptr;
  Collider2D* hit = engine_->physics.OverlapPoint(camera->ScreenToWorldPoint(screenPx), eventMask_);
  return hit ? &hit->gameObject() : nullptr;
}

}  // namespace engine
