/*
 * Gives callers a weak grip on a tween: a slot and an id, looked up in the runner at each call.
 * Once the tween is killed or its slot is reused the lookup yields null, so setters do nothing and
 * queries give false or 0. Setters return the handle itself for chaining and write straight into
 * the node.
 */
#include <algorithm>
#include <utility>

#include "engine/tween/TweenNode.h"
#include "engine/tween/Tweens.h"

namespace engine {

using detail::TweenNode;

TweenNode* TweenHandle::Get() const {
  Tweens* owner = Owner();
  return owner ? owner->Find(slot_, id_) : nullptr;
}

bool TweenHandle::IsActive() const {
  return Get() != nullptr;
}

bool TweenHandle::IsPlaying() const {
  TweenNode* n = Get();
  return n && !n->paused;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (TweenNode* n = Get()) n->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (TweenNode* n = Get()) {
    // Any negative count means endless and is stored as -1; 0 becomes 1.
    n->loops = loops < 0 ? -1 : std::max(loops, 1);
    n->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (TweenNode* n = Get()) n->delay = seconds > 0.0f ? seconds : 0.0f;
  return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  if (TweenNode* n = Get()) n->unscaled = unscaled;
  return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
  if (TweenNode* n = Get()) n->relative = relative;
  return *this;
}

TweenHandle& TweenHandle::SetLink(const Object& target) {
  // Replaces the earlier link, and with it the target by which Tweens::Kill finds this tween.
  if (TweenNode* n = Get()) n->life = target.Life();
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
  if (TweenNode* n = Get()) n->onUpdate = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (TweenNode* n = Get()) n->onComplete = std::move(callback);
  return *this;
}

void TweenHandle::Kill(bool complete) {
  if (TweenNode* n = Get()) owner_->Finish(*n, complete);
}

void TweenHandle::Pause() {
  if (TweenNode* n = Get()) n->paused = true;
}

void TweenHandle::Play() {
  if (TweenNode* n = Get()) n->paused = false;
}

float TweenHandle::Duration(bool includeLoops) const {
  TweenNode* n = Get();
  if (!n) return 0.0f;
  // A sequence knows its length only once its items are laid out. The delay is not counted: 0.5 s
  // with 3 loops gives 1.5, endless loops give -1.
  n->Prepare();
  if (!includeLoops) return n->duration;
  return n->loops < 0 ? -1.0f : n->duration * static_cast<float>(n->loops);
}

}  // namespace engine
