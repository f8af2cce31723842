/*
 * Gives the transform of the collider that was hit, null without one.
 */
#include "engine/physics/RaycastHit2D.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"

namespace engine {

Transform* RaycastHit2D::transform() const {
  return collider ? &collider->transform() : nullptr;
}

}  // namespace engine
