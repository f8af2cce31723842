// The tween runner: keeps every tween in a slot, advances the roots once a frame through their
// delay, loops and ends, and kills them by handle, by target or all at once.

#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/CallbackGuard.h"
#include "engine/tween/SequenceNode.h"
#include "engine/tween/TweenNode.h"

namespace engine {

using detail::SequenceNode;
using detail::TweenNode;

// The token is shared with each handle made here, and the destructor marks it dead.
Tweens::Tweens() : life_(std::make_shared<LifeToken>()) {}

Tweens::~Tweens() {
  life_->alive = false;
  std::vector<std::unique_ptr<Node>> doomed;
  doomed.swap(slots_);  // node destructors run user callables: keep our lists consistent
}

// Slots are reused, ids are not: the id tells a new tween from an older one in the same slot. The
// separate order list keeps tweens running in the order they were made, whichever slots they got.
TweenHandle Tweens::Add(std::unique_ptr<Node> node, const Object* link) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  node->id = nextId_++;
  node->slot = slot;
  if (link) node->life = link->Life();
  if (!(node->duration > 0.0f)) node->duration = 0.0f;  // negative and NaN too
  slots_[slot] = std::move(node);
  order_.push_back(Entry{slot, slots_[slot]->id});
  return Handle(slot);
}

TweenHandle Tweens::Handle(uint32_t slot) const {
  return TweenHandle(const_cast<Tweens*>(this), life_, slot, slots_[slot]->id);
}

// Id 0 matches nothing. A killed tween counts as gone at once, though its node stays until the
// next update sweeps it.
TweenNode* Tweens::Find(uint32_t slot, uint64_t id) const {
  if (id == 0 || slot >= slots_.size()) return nullptr;
  Node* n = slots_[slot].get();
  return n && n->id == id && !n->killed ? n : nullptr;
}

// The node is taken out and the slot given back before anything is destroyed, since destructors
// may run user code. A sequence takes its children along.
void Tweens::Free(uint32_t slot) {
  std::unique_ptr<Node> doomed = std::move(slots_[slot]);
  free_.push_back(slot);
  if (doomed && doomed->IsSequence())
    for (auto& item : static_cast<SequenceNode&>(*doomed).items)
      if (item.node) Free(item.node->slot);
}

// Runs the tweens and closes the gaps in the order list in one pass. The write place never passes
// the read place, so no unread entry is overwritten. Entries are copied and read by index because
// callbacks may add tweens and make the list grow.
void Tweens::Update(float scaledDelta, float unscaledDelta) {
  size_t n = order_.size();
  size_t keep = 0;
  auto visit = [&](Entry e, bool advance) {
    Node* node = slots_[e.slot].get();
    // The id check also catches a slot that was already given to a new tween.
    if (!node || node->id != e.id) return;  // freed with its sequence
    if (node->nested) return;               // plays inside a sequence now
    if (advance && !node->killed) {
      // A tween whose own setter throws would throw every frame: it ends at its failure.
      float delta = node->unscaled ? unscaledDelta : scaledDelta;
      if (!CallbackGuard::Run({"tween"}, [&] { Advance(*node, delta); })) node->killed = true;
    }
    if (node->killed) {
      Free(e.slot);
      return;
    }
    order_[keep++] = e;
  };
  for (size_t r = 0; r < n; ++r)
    visit(order_[r], true);
  // Tweens made during this update start on the next one.
  for (size_t r = n; r < order_.size(); ++r)
    visit(order_[r], false);
  order_.resize(keep);
}

void Tweens::Advance(Node& n, float dt) {
  if (n.Lost()) {
    n.killed = true;
    return;
  }
  if (n.paused) return;
  if (!(dt > 0.0f)) dt = 0.0f;
  if (n.delayElapsed < n.delay) {
    n.delayElapsed += dt;
    if (n.delayElapsed < n.delay) return;
    // Time beyond the delay counts for the tween: a delay of 0.5 with 0.4 elapsed and a step of
    // 0.3 leaves 0.2.
    dt = n.delayElapsed - n.delay;
  }
  if (!n.started) {
    n.started = true;
    n.Prepare();
  }
  n.elapsed += dt;
  // One step may end several loops: 0.5 s with 3 loops and 1.2 s elapsed passes two ends and lands
  // at 0.2 in the third.
  for (;;) {
    // Odd loops of a yoyo run back: 0.25 into one of 1 s goes to 0.75.
    bool backwards = n.loopType == LoopType::Yoyo && n.loopsDone % 2 == 1;
    if (n.duration > 0.0f && n.elapsed + detail::kTimeTolerance < n.duration) {
      n.Goto(backwards ? n.duration - n.elapsed : n.elapsed);
      if (n.Lost()) n.killed = true;
      if (!n.killed && n.onUpdate) CallbackGuard::Run({"tween OnUpdate"}, [&n] { n.onUpdate(); });
      return;
    }
    // The end of a loop.
    n.Goto(backwards ? 0.0f : n.duration);
    if (n.Lost()) n.killed = true;
    if (n.killed) return;
    ++n.loopsDone;
    // Without a length no time would be used up, so such a tween ends here even with endless
    // loops.
    if (n.duration <= 0.0f || (n.loops >= 0 && n.loopsDone >= std::max(n.loops, 1))) {
      if (n.onUpdate) CallbackGuard::Run({"tween OnUpdate"}, [&n] { n.onUpdate(); });
      // OnUpdate may have killed it, and then OnComplete is not called. The flag is set before
      // OnComplete, so a Kill from inside it does nothing.
      if (!n.killed) {
        n.killed = true;
        if (n.onComplete) CallbackGuard::Run({"tween OnComplete"}, [&n] { n.onComplete(); });
      }
      return;
    }
    n.elapsed = std::max(n.elapsed - n.duration, 0.0f);
    // A long stall skips whole loops (pairs of them for yoyo, to keep the direction).
    float cycle = n.loopType == LoopType::Yoyo ? 2.0f * n.duration : n.duration;
    // With a 1 s yoyo, 7.5 left becomes 1.5.
    if (n.loops < 0 && n.elapsed > cycle) n.elapsed = std::fmod(n.elapsed, cycle);
    if (n.loopType == LoopType::Restart) {
      // Back to the start first, then Rewind, which clears the flags this step leaves set, such as
      // that of a callback at time 0.
      n.Goto(0.0f);
      n.Rewind();
    }
    if (n.onUpdate) CallbackGuard::Run({"tween OnUpdate"}, [&n] { n.onUpdate(); });
    if (n.killed) return;
  }
}

// Only marks the node; Update frees it, so a tween may be killed from its own callbacks.
// Completing skips the delay and the remaining loops, then runs OnUpdate and OnComplete. A nested
// tween is just killed, since its sequence decides its time.
void Tweens::Finish(Node& n, bool complete) {
  if (n.killed) return;
  if (!complete || n.nested || n.Lost()) {
    n.killed = true;
    return;
  }
  if (!n.started) {
    n.started = true;
    n.Prepare();
  }
  // An even number of yoyo loops finishes where it began; an endless yoyo is put at its far end.
  bool endsAtStart = n.loopType == LoopType::Yoyo && n.loops > 0 && n.loops % 2 == 0;
  n.Goto(endsAtStart ? 0.0f : n.duration);
  if (n.killed || n.Lost()) {
    n.killed = true;
    return;
  }
  n.killed = true;
  if (n.onUpdate) CallbackGuard::Run({"tween OnUpdate"}, [&n] { n.onUpdate(); });
  if (n.onComplete) CallbackGuard::Run({"tween OnComplete"}, [&n] { n.onComplete(); });
}

void Tweens::Kill(const Object& target, bool complete) {
  const LifeToken* key = target.Life().get();
  // By index, because callbacks run by Finish may add tweens and move the slots.
  for (size_t i = 0; i < slots_.size(); ++i) {
    Node* n = slots_[i].get();
    if (n && !n->nested && !n->killed && n->life.get() == key) Finish(*n, complete);
  }
}

void Tweens::KillAll(bool complete) {
  for (size_t i = 0; i < slots_.size(); ++i) {
    Node* n = slots_[i].get();
    if (n && !n->nested && !n->killed) Finish(*n, complete);
  }
}

// A sequence counts as one, whatever it holds.
size_t Tweens::Count() const {
  size_t count = 0;
  for (const auto& n : slots_)
    if (n && !n->nested && !n->killed) ++count;
  return count;
}

}  // namespace engine
