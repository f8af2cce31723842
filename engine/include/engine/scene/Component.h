#pragma once

#include <cstddef>

#include "engine/core/Object.h"

namespace engine {

class Collider2D;
class Engine;
class GameObject;
class Scene;
class Transform;
struct Collision2D;

// Behaviour attached to a game object. The engine calls the hooks:
//   Awake once when the object is first active, OnEnable/OnDisable on every change of
//   "active and enabled", Start before the first Update, Update/FixedUpdate/LateUpdate every
//   frame or physics step while active and enabled, OnDestroy when destroyed (deferred to the
//   end of the frame), the contact hooks after each physics step.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool Started() const { return started_; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The frame hooks' own bodies only note that a component has none of its own, so the
  // scene stops calling it (an override must not call these).
  virtual void Update();
  virtual void FixedUpdate();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool callbacksEnabled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroying_ = false;
  size_t registrySlot_ = 0;  // index in the scene's component list, kept by Compact
  // Per frame hook (Scene::Hook): the index in the scene's list of components that may have
  // that hook, kept by compaction, and whether the hook turned out to be the empty one.
  size_t hookSlot_[3] = {0, 0, 0};
  unsigned char emptyHooks_ = 0;
};

}  // namespace engine
