#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Engine;

// Owns a tree of game objects and runs their per-frame hooks.
class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }
  const std::string& Name() const { return name_; }

  // A new object under `parent` (null: a root). Inside a construction scope it stays asleep
  // until the outermost scope ends, so builders can set fields before Awake runs.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);

  // Objects and components go at the end of the frame; asking twice does nothing more.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Destroys immediately (outside the frame loop: scene set-up and teardown, tools).
  void DestroyImmediate(GameObject* object);

  // While one is alive, new objects wait for it to end before they awake.
  class ConstructionScope {
   public:
    explicit ConstructionScope(Scene& scene);
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    Scene& scene_;
  };

  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
  // First root (or descendant, with a path "a/b") by name; null when missing.
  GameObject* Find(std::string_view path) const;
  GameObject* FindWithTag(std::string_view tag) const;

  template <class T>
  T* FindComponent(bool includeInactive = true) const {
    for (const auto& r : roots_)
      if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  // Frame passes, called by the engine's loop in its fixed order.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void RunApplicationPause(bool paused);
  void RunApplicationFocus(bool focused);
  void ProcessDestroys();

  // Every live component in registration order (null slots are removed ones).
  const std::vector<Component*>& AllComponents() const { return components_; }

  // The per-frame hooks, each with the components that may have it, in registration order.
  enum Hook { kUpdateHook, kFixedUpdateHook, kLateUpdateHook, kHookCount };

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;  // holds a scene loading in the background asleep
  friend class Transform;

  void Register(Component* c);
  void Unregister(Component* c);
  void EndConstruction();
  void Teardown(GameObject& object);
  void CallDestroyHooks(GameObject& object);
  void UnregisterTree(GameObject& object);
  void Compact();
  template <class F>
  void RunHook(Hook hook, F&& call);
  void DropFromHook(Hook hook, size_t slot);
  std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject& object);

  Engine& engine_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> components_;
  // A component leaves its hook's list once that hook turns out to be the empty one: a scene
  // of a thousand components, most of them widgets, calls a few dozen each frame.
  std::vector<Component*> hooks_[kHookCount];
  size_t removedHookSlots_[kHookCount] = {0, 0, 0};
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<GameObject>> pendingAwake_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  int constructionDepth_ = 0;
  // Something may have become active or enabled, or was added, since the last pass over the
  // components waiting for Start; without that the pass has nothing to find.
  bool startsDue_ = false;
  size_t removedSlots_ = 0;
  bool tearingDown_ = false;
};

}  // namespace engine
