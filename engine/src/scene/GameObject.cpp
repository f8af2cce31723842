/*
 * Owns an object's components and children and turns changes of activation into component hooks.
 * SetActive, the scene and a parent's refresh go through RefreshActivation, which compares the new
 * state with the stored one, calls the hooks on a change and then passes the result down the tree.
 * Flags such as awoken_ are set before their hook runs, so a hook that changes activation again
 * does not start the same hook twice.
 */
#include "engine/scene/GameObject.h"

#include "engine/Engine.h"
#include "engine/core/CallbackGuard.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // Children and components go first so their Refs read as gone before ours does.
  children_.clear();
  components_.clear();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  components_.push_back(std::move(component));
  scene_->Register(c);
  // On an object that is inactive or still under construction, Awake and OnEnable wait for
  // RefreshActivation.
  if (constructed_ && activeInHierarchy_) {
    c->awoken_ = true;
    CallbackGuard::Run({"Awake", c}, [c] { c->Awake(); });
    // Tested after Awake because that hook may have disabled the component, deactivated the object
    // or already caused OnEnable.
    if (c->IsAlive() && c->enabled_ && !c->callbacksEnabled_ && activeInHierarchy_) {
      c->callbacksEnabled_ = true;
      CallbackGuard::Run({"OnEnable", c}, [c] { c->OnEnable(); });
    }
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActivation(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActivation(bool parentActive) {
  bool now = constructed_ && activeSelf_ && parentActive && !destroying_;
  if (now != activeInHierarchy_) {
    // Stored before the hooks run, so they see the new state and a nested call compares against
    // it.
    activeInHierarchy_ = now;
    if (now) scene_->startsDue_ = true;
    // Index loops: a hook may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (now) {
        if (!c->awoken_) {
          c->awoken_ = true;
          CallbackGuard::Run({"Awake", c}, [c] { c->Awake(); });
        }
        // Awake may have deactivated the object again, in which case OnEnable must not follow.
        if (c->enabled_ && !c->callbacksEnabled_ && activeInHierarchy_) {
          c->callbacksEnabled_ = true;
          CallbackGuard::Run({"OnEnable", c}, [c] { c->OnEnable(); });
        }
      } else {
        if (c->callbacksEnabled_) {
          c->callbacksEnabled_ = false;
          CallbackGuard::Run({"OnDisable", c}, [c] { c->OnDisable(); });
        }
        // Deactivation ends the component's routines, whether or not the component was enabled.
        scene_->engine().routines.StopAllOn(*c);
      }
    }
  }
  // The children are visited even if this object's state did not change; one whose own state stays
  // the same calls no hooks. They get the stored state because a hook may have changed it since
  // now was computed.
  for (size_t i = 0; i < children_.size(); ++i)
    children_[i]->RefreshActivation(activeInHierarchy_);
}

}  // namespace engine
