/*
 * Both accessors go through the other collider, which must be set when they are called.
 */
#include "engine/physics/Collision2D.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"

namespace engine {

GameObject& Collision2D::gameObject() const {
  return collider->gameObject();
}
Transform& Collision2D::transform() const {
  return collider->transform();
}

}  // namespace engine
