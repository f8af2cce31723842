#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"

namespace engine {

class Engine;
class GameObject;

// The event system's world picker: a screen point (Screen pixels) goes through the main camera
// into world units, and the object of the collider there takes the press. Without a camera
// nothing in the world can be pressed.
class Physics2DRaycaster {
 public:
  explicit Physics2DRaycaster(Engine& engine, std::uint32_t eventMask = Physics2D::kAllLayers)
      : engine_(&engine), eventMask_(eventMask) {}

  // Layers whose colliders take presses.
  std::uint32_t EventMask() const { return eventMask_; }

  GameObject* operator()(Vec2 screenPx) const;

 private:
  Engine* engine_;
  std::uint32_t eventMask_;
};

}  // namespace engine
