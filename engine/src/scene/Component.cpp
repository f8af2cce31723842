/*
 * Gives a component access to its transform, scene and engine through its owner, and keeps its
 * enabled state in step with OnEnable and OnDisable. The flag callbacksEnabled_ tells which of the
 * two hooks ran last; GameObject and Scene use it too, so the hooks alternate whoever causes the
 * change.
 */
#include "engine/scene/Component.h"

#include "engine/core/CallbackGuard.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Transform& Component::transform() const {
  return owner_->transform();
}
Scene& Component::scene() const {
  return owner_->scene();
}
Engine& Component::engine() const {
  return owner_->scene().engine();
}

// Running this body proves that the hook is empty: the bit makes Scene::RunHook drop the component
// from its Update list. An override that calls this base version would therefore lose its later
// updates.
void Component::Update() {
  emptyHooks_ |= 1u << Scene::kUpdateHook;
}
void Component::FixedUpdate() {
  emptyHooks_ |= 1u << Scene::kFixedUpdateHook;
}
void Component::LateUpdate() {
  emptyHooks_ |= 1u << Scene::kLateUpdateHook;
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroying_ && owner_ && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object only the flag changes; GameObject::RefreshActivation reads it when the
  // object becomes active.
  if (!owner_ || !owner_->ActiveInHierarchy()) return;
  if (enabled) owner_->scene().startsDue_ = true;
  if (enabled && !callbacksEnabled_ && !destroying_) {
    callbacksEnabled_ = true;
    CallbackGuard::Run({"OnEnable", this}, [this] { OnEnable(); });
  } else if (!enabled && callbacksEnabled_) {
    callbacksEnabled_ = false;
    CallbackGuard::Run({"OnDisable", this}, [this] { OnDisable(); });
  }
}

}  // namespace engine
