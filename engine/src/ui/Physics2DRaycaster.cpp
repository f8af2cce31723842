/*
 * Finds the world object under a screen point. The point goes through a camera into world space, a
 * physics query fills hits_ with the colliders there, and the object drawn highest wins. The list
 * is a buffer reused between calls, so it is emptied before returning and holds no stale
 * colliders.
 */
#include "engine/ui/Physics2DRaycaster.h"

#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"

namespace engine {

namespace {

// How high the object itself is drawn; lowest when it draws nothing.
int DrawOrder(const GameObject& object) {
  // Drawables on children are not looked at, so a collider on a bare parent ranks lowest.
  int order = std::numeric_limits<int>::min();
  for (const auto& c : object.Components()) {
    auto* drawable = dynamic_cast<const Drawable*>(c.get());
    if (drawable && drawable->IsActiveAndEnabled() && drawable->SortingOrder() > order)
      order = drawable->SortingOrder();
  }
  return order;
}

}  // namespace

Physics2DRaycaster::Physics2DRaycaster(Engine& engine, std::uint32_t eventMask)
    : engine_(&engine),
      eventMask_(eventMask),
      hits_(std::make_shared<std::vector<Collider2D*>>()) {}

Physics2DRaycaster::Physics2DRaycaster(Engine& engine, Camera& camera, std::uint32_t eventMask)
    : engine_(&engine),
      camera_(&camera),
      ownCamera_(true),
      eventMask_(eventMask),
      hits_(std::make_shared<std::vector<Collider2D*>>()) {}

GameObject* Physics2DRaycaster::operator()(Vec2 screenPx) const {
  if (!std::isfinite(screenPx.x) || !std::isfinite(screenPx.y)) return nullptr;
  // A raycaster built with its own camera does not fall back to the main one: if that reference
  // yields null, nothing is hit.
  const Camera* camera = ownCamera_ ? camera_.Get() : engine_->graphics.MainCamera();
  if (!camera) return nullptr;
  std::vector<Collider2D*>& hits = *hits_;
  engine_->physics.OverlapPointAll(camera->ScreenToWorldPoint(screenPx), eventMask_, hits);
  GameObject* best = nullptr;
  int bestOrder = std::numeric_limits<int>::min();
  // Latest last: an equal order later in the list wins.
  for (Collider2D* hit : hits) {
    GameObject& object = hit->gameObject();
    int order = DrawOrder(object);
    // Orders 3, 5, 5 pick the third hit.
    if (!best || order >= bestOrder) {
      best = &object;
      bestOrder = order;
    }
  }
  hits.clear();
  return best;
}

}  // namespace engine
