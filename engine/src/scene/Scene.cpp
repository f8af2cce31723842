/*
 * Owns the tree of objects and drives the life of their components: creation, Start, the frame
 * hooks and destruction. Components are also listed by raw pointer in one registry and in one list
 * per frame hook, and they remember their slots there. Removal only nulls a slot, so running loops
 * keep their indexes, and the lists are closed up later. Destroy marks and queues; ProcessDestroys
 * does the actual removal and should run when no frame hook is in progress.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/CallbackGuard.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Scene::~Scene() {
  tearingDown_ = true;
  // Disable everything first, then destroy: OnDestroy may still look at its neighbours.
  for (auto& root : roots_) {
    // With the root marked, RefreshActivation can only compute inactive for it, so a hook cannot
    // switch the tree back on.
    root->destroying_ = true;
    root->RefreshActivation(false);
  }
  for (auto& root : roots_)
    CallDestroyHooks(*root);
  roots_.clear();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& go = *owned;
  if (parent) {
    go.parent_ = &parent->gameObject();
    parent->gameObject().children_.push_back(std::move(owned));
  } else {
    roots_.push_back(std::move(owned));
  }
  // Inside a construction scope the object stays inactive and waits, so Awake does not see a
  // half-built tree.
  if (constructionDepth_ > 0) {
    pendingAwake_.emplace_back(&go);
  } else {
    go.constructed_ = true;
    go.RefreshActivation(go.parent_ ? go.parent_->activeInHierarchy_ : true);
  }
  return go;
}

Scene::ConstructionScope::ConstructionScope(Scene& scene) : scene_(scene) {
  ++scene_.constructionDepth_;
}

Scene::ConstructionScope::~ConstructionScope() {
  // Scopes may be nested: the counter lets only the outermost one wake the new objects.
  if (--scene_.constructionDepth_ == 0) scene_.EndConstruction();
}

void Scene::EndConstruction() {
  std::vector<Ref<GameObject>> batch;
  // Swapped out first, so that objects created by an Awake hook go into a fresh list and not into
  // the one being walked.
  batch.swap(pendingAwake_);
  // The whole batch is marked before anything wakes; otherwise a parent's refresh would pass over
  // new children that still count as unconstructed.
  for (auto& ref : batch)
    if (GameObject* go = ref.Get()) go->constructed_ = true;
  // Wake each tree from its topmost new object so parents awake before children.
  for (auto& ref : batch) {
    GameObject* go = ref.Get();
    if (!go) continue;
    bool parentIsNew = false;
    for (auto& other : batch)
      if (go->parent_ && other.Get() == go->parent_) parentIsNew = true;
    // If P and its child C are both new, C is skipped here and woken by P's refresh.
    if (parentIsNew) continue;
    go->RefreshActivation(go->parent_ ? go->parent_->activeInHierarchy_ : true);
  }
}

void Scene::Register(Component* c) {
  // Slot numbers must match the lists at all times, as Unregister relies on them; whatever moves
  // entries has to renumber them, as Compact and RunHook do.
  c->registrySlot_ = components_.size();
  components_.push_back(c);
  for (int h = 0; h < kHookCount; ++h) {
    c->hookSlot_[h] = hooks_[h].size();
    hooks_[h].push_back(c);
  }
  pendingStart_.emplace_back(c);
  startsDue_ = true;
}

void Scene::DropFromHook(Hook hook, size_t slot) {
  std::vector<Component*>& list = hooks_[hook];
  if (slot < list.size() && list[slot]) {
    // Erasing here would shift later entries under a running RunHook and make their stored slots
    // wrong.
    list[slot] = nullptr;
    ++removedHookSlots_[hook];
  }
}

void Scene::Unregister(Component* c) {
  // The slot index saves a scan of every component per removal (teardown of big trees).
  size_t i = c->registrySlot_;
  if (i < components_.size() && components_[i] == c) {
    components_[i] = nullptr;
    ++removedSlots_;
  }
  for (int h = 0; h < kHookCount; ++h) {
    size_t slot = c->hookSlot_[h];
    if (slot < hooks_[h].size() && hooks_[h][slot] == c) DropFromHook(static_cast<Hook>(h), slot);
  }
}

// Marks the whole subtree at once but frees nothing yet. IsActiveAndEnabled is false for marked
// components, so they get no further frame hooks, while pointers to them stay valid until
// ProcessDestroys.
void Scene::Destroy(GameObject* object) {
  if (!object || object->destroying_ || !object->IsAlive()) return;
  // Queued before it is marked: a failed allocation must not leave an object that looks
  // destroyed but never goes (and whose OnDestroy never tells anyone).
  destroyObjects_.emplace_back(object);
  auto mark = [](auto& self, GameObject& o) -> void {
    o.destroying_ = true;
    for (auto& c : o.components_)
      c->destroying_ = true;
    for (auto& ch : o.children_)
      self(self, *ch);
  };
  mark(mark, *object);
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroying_ || !component->IsAlive()) return;
  destroyComponents_.emplace_back(component);
  component->destroying_ = true;
}

void Scene::DestroyImmediate(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  // For an object already queued this call does nothing and Teardown still runs now. The queued
  // Ref reads null afterwards, so ProcessDestroys passes over it.
  Destroy(object);
  Teardown(*object);
}

void Scene::CallDestroyHooks(GameObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    engine_.routines.StopAllOn(*c);
    // A component that never awoke gets no OnDestroy either, so the two hooks stay paired.
    if (c->awoken_) CallbackGuard::Run({"OnDestroy", c}, [c] { c->OnDestroy(); });
  }
  for (size_t i = 0; i < object.children_.size(); ++i)
    CallDestroyHooks(*object.children_[i]);
}

void Scene::UnregisterTree(GameObject& object) {
  for (auto& c : object.components_)
    Unregister(c.get());
  for (auto& ch : object.children_)
    UnregisterTree(*ch);
}

// The order matters: hooks run while the whole tree still exists, and the raw pointers leave the
// lists before the memory behind them is freed.
void Scene::Teardown(GameObject& object) {
  object.RefreshActivation(false);
  CallDestroyHooks(object);
  UnregisterTree(object);
  auto& sibs = SiblingsOf(object);
  for (auto it = sibs.begin(); it != sibs.end(); ++it) {
    if (it->get() == &object) {
      // The object is moved out and its entry erased before it is destroyed, so its destructors
      // run with the sibling list already in order.
      std::unique_ptr<GameObject> doomed = std::move(*it);
      sibs.erase(it);
      doomed.reset();
      return;
    }
  }
}

void Scene::ProcessDestroys() {
  // Hooks may destroy more: loop until nothing is waiting.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<Ref<Component>> comps;
    // Hooks below may queue more components; these land in the emptied member list and are handled
    // in the next round.
    comps.swap(destroyComponents_);
    // Single components go before whole objects, while their owners are still there to be looked
    // up.
    for (auto& ref : comps) {
      Component* c = ref.Get();
      if (!c) continue;
      GameObject& owner = c->gameObject();
      if (c->callbacksEnabled_) {
        c->callbacksEnabled_ = false;
        CallbackGuard::Run({"OnDisable", c}, [c] { c->OnDisable(); });
      }
      engine_.routines.StopAllOn(*c);
      if (c->awoken_) CallbackGuard::Run({"OnDestroy", c}, [c] { c->OnDestroy(); });
      // Must come before the component is freed, since the lists hold raw pointers.
      Unregister(c);
      auto& list = owner.components_;
      for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
          std::unique_ptr<Component> doomed = std::move(*it);
          list.erase(it);
          break;
        }
      }
    }
    std::vector<Ref<GameObject>> objs;
    objs.swap(destroyObjects_);
    for (auto& ref : objs)
      if (GameObject* go = ref.Get()) Teardown(*go);
  }
  Compact();
}

void Scene::Compact() {
  for (int h = 0; h < kHookCount; ++h) {
    if (removedHookSlots_[h] == 0) continue;
    std::vector<Component*>& list = hooks_[h];
    // Closing the gaps changes slots: [A, null, B] becomes [A, B], and B moves from slot 2 to 1,
    // so the stored numbers are written again.
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    for (size_t i = 0; i < list.size(); ++i)
      list[i]->hookSlot_[h] = i;
    removedHookSlots_[h] = 0;
  }
  if (removedSlots_ == 0) return;
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr),
                    components_.end());
  for (size_t i = 0; i < components_.size(); ++i)
    components_[i]->registrySlot_ = i;
  removedSlots_ = 0;
}

// Gives the list that owns the object, which is where Teardown must remove it.
std::vector<std::unique_ptr<GameObject>>& Scene::SiblingsOf(GameObject& object) {
  return object.parent_ ? object.parent_->children_ : roots_;
}

void Scene::RunStarts() {
  // Components that are not yet active stay pending until they are; a pending one becomes
  // active only through a change that sets startsDue_.
  if (!startsDue_) return;
  // Cleared before the scan, so that a Start hook which registers or activates something asks for
  // another scan in the next run.
  startsDue_ = false;
  size_t keep = 0;
  // The size is read again on every step, so components registered by a Start hook are looked at
  // in this same run.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].Get();
    if (!c) continue;
    if (c->IsActiveAndEnabled()) {
      if (!c->started_) {
        c->started_ = true;
        CallbackGuard::Run({"Start", c}, [c] { c->Start(); });
      }
    } else {
      // Waiting entries move to the front in order: with A and C active and B not, [A, B, C] ends
      // as [B].
      pendingStart_[keep++] = pendingStart_[i];
    }
  }
  // Start hooks may have registered new components behind the scanned range.
  pendingStart_.resize(keep);
}

// Calls one frame hook of every started, active and enabled component that may have it, in
// registration order. Hooks may add components (they run from the next pass on) or destroy
// some at once (their slots read null).
template <class F>
void Scene::RunHook(Hook hook, F&& call) {
  std::vector<Component*>& list = hooks_[hook];
  const unsigned char bit = static_cast<unsigned char>(1u << hook);
  size_t n = list.size();
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i];
    if (!c || !c->Started() || !c->IsActiveAndEnabled()) continue;
    call(*c);
    // The slot is compared first because the call may have destroyed c; only if the slot still
    // holds it may its flags be read. The bit comes from Component's own empty hook bodies.
    if (list[i] == c && (c->emptyHooks_ & bit)) DropFromHook(hook, i);
  }
  // Slots dropped in this pass go now; the pass over all components compacts at the frame's end.
  if (removedHookSlots_[hook] > 0) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    for (size_t i = 0; i < list.size(); ++i)
      list[i]->hookSlot_[hook] = i;
    removedHookSlots_[hook] = 0;
  }
}

void Scene::RunFixedUpdate() {
  RunHook(kFixedUpdateHook, [](Component& c) {
    CallbackGuard::Run({"FixedUpdate", &c}, [&c] { c.FixedUpdate(); });
  });
}
void Scene::RunUpdate() {
  RunHook(kUpdateHook, [](Component& c) {
    CallbackGuard::Run({"Update", &c}, [&c] { c.Update(); });
  });
}
void Scene::RunLateUpdate() {
  RunHook(kLateUpdateHook, [](Component& c) {
    CallbackGuard::Run({"LateUpdate", &c}, [&c] { c.LateUpdate(); });
  });
}
void Scene::RunApplicationPause(bool paused) {
  // The count is taken before the hooks run, so components they add are not told of this change.
  size_t n = components_.size();
  for (size_t i = 0; i < n && i < components_.size(); ++i)
    if (Component* c = components_[i]; c && c->IsActiveAndEnabled())
      CallbackGuard::Run({"OnApplicationPause", c}, [c, paused] { c->OnApplicationPause(paused); });
}
void Scene::RunApplicationFocus(bool focused) {
  size_t n = components_.size();
  for (size_t i = 0; i < n && i < components_.size(); ++i)
    if (Component* c = components_[i]; c && c->IsActiveAndEnabled()) c->OnApplicationFocus(focused);
}

// Matches the first part of the path against the roots and leaves the rest to Transform:
// "UI/Panel/Title" looks for root "UI", then "Panel/Title" below it. If several roots share the
// name, the search goes on until one of them has the rest.
GameObject* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (const auto& r : roots_) {
    if (r->Name() != head) continue;
    if (slash == std::string_view::npos) return r.get();
    // A string_view need not end in a null character, so the rest is copied into a string before
    // c_str is passed on.
    std::string rest(path.substr(slash + 1));
    if (Transform* t = r->transform().Find(rest.c_str())) return &t->gameObject();
  }
  return nullptr;
}

// Searches depth first, parents before children, and includes inactive objects. Pushing in reverse
// makes the first sibling come off the stack first: roots A and B, with C under A, are visited as
// A, C, B.
GameObject* Scene::FindWithTag(std::string_view tag) const {
  std::vector<GameObject*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
    stack.push_back(it->get());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (o->CompareTag(tag)) return o;
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
      stack.push_back(it->get());
  }
  return nullptr;
}

}  // namespace engine
