#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics2D.h"

namespace engine {

class Camera;
class Collider2D;
class Engine;
class GameObject;

// The event system's world picker: a screen point (Screen pixels) goes through the camera into
// world units, and the object of a collider there takes the press. Where colliders overlap, the
// one whose object is drawn on top wins (the highest sorting order of its own drawables; an
// object that draws nothing lies below every drawn one), then the one that entered the world
// last. Without a camera nothing in the world can be pressed.
class Physics2DRaycaster {
 public:
  // Through the main camera.
  explicit Physics2DRaycaster(Engine& engine, std::uint32_t eventMask = Physics2D::kAllLayers);
  // Through this camera (no search for the main one on every pointer event).
  Physics2DRaycaster(Engine& engine, Camera& camera, std::uint32_t eventMask);

  // Layers whose colliders take presses.
  std::uint32_t EventMask() const { return eventMask_; }

  GameObject* operator()(Vec2 screenPx) const;

 private:
  Engine* engine_;
  Ref<Camera> camera_;
  bool ownCamera_ = false;
  std::uint32_t eventMask_;
  // Shared by the copies the event system keeps; reused so a pointer move allocates nothing.
  std::shared_ptr<std::vector<Collider2D*>> hits_;
};

}  // namespace engine
