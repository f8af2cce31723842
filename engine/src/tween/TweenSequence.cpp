/*
 * Plays tweens, callbacks and pauses on one shared timeline. The builder methods append items to a
 * sequence node; Prepare turns their places into start times and a total length, and Goto then
 * moves the whole timeline to a time, stepping through the items in order or in reverse. Children
 * stay in the runner's slots but are marked nested, so the runner no longer advances them and the
 * sequence alone drives them. Items added after the start need a new layout, which the builders
 * ask for.
 */
#include "engine/tween/SequenceNode.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/CallbackGuard.h"
#include "engine/tween/TweenSequence.h"
#include "engine/tween/Tweens.h"

namespace engine {

// --- the timeline -----------------------------------------------------------------------------

namespace detail {

// Walks the items in the order they were added, tracking the end so far and the start of the
// latest tween. Append A (1 s), Join B (2 s), Append C (1 s): A and B start at 0, C at 2, and the
// length is 3. It starts from zero at each call, so it can be repeated after an item is added.
void SequenceNode::Prepare() {
  float end = 0.0f;
  float lastStart = 0.0f;
  for (Item& item : items) {
    switch (item.kind) {
      case Kind::Tween: {
        item.node->Prepare();
        float base = item.place == Place::End        ? end
                     : item.place == Place::WithLast ? lastStart
                                                     : item.position;
        // Taken before the delay: a joined tween shares the place of the last one, not its delayed
        // start.
        lastStart = base;
        item.at = base + std::max(item.node->delay, 0.0f);
        end = std::max(end, item.at + std::max(item.node->duration, 0.0f));
        break;
      }
      case Kind::Callback:
        item.at = item.place == Place::At ? item.position : end;
        end = std::max(end, item.at);
        break;
      case Kind::Interval:
        // For an interval, position holds its length.
        end += item.position;
        break;
    }
  }
  duration = end;
}

void SequenceNode::Rewind() {
  for (Item& item : items) {
    // Lets callbacks fire and tweens complete again on the next loop.
    item.fired = false;
    item.completed = false;
    if (item.node) item.node->Rewind();
  }
}

void SequenceNode::Goto(float t) {
  captured = true;
  // The ease bends the time of the whole timeline, not of the single tweens.
  float st = duration > 0.0f ? EaseValue(ease, t / duration) * duration : 0.0f;
  bool forward = st >= last;
  last = st;
  if (forward) {
    for (size_t i = 0; i < items.size() && !killed && !lost; ++i)
      Step(i, st, true);
  } else {
    // Backwards the later items go first. With A over 0-1 s and B over 1-2 s on the same value, a
    // jump back to 0.5 puts B at its start and then A half-way, so A's value stands.
    for (size_t i = items.size(); i-- > 0 && !killed && !lost;)
      Step(i, st, false);
  }
}

void SequenceNode::Step(size_t i, float st, bool forward) {
  Item& item = items[i];
  if (item.kind == Kind::Interval) return;
  if (item.kind == Kind::Callback) {
    // Moving back before a callback only arms it again; it fires on the way forward.
    if (st + kTimeTolerance < item.at) {
      item.fired = false;
    } else if (forward && !item.fired) {
      item.fired = true;
      std::function<void()> callback = item.callback;  // it may add items to us
      if (callback) CallbackGuard::Run({"sequence callback"}, callback);
    }
    return;
  }
  TweenNode* c = item.node;
  // A killed child is skipped, but the others keep their times.
  if (c->killed) return;
  // One child that has lost its target ends the whole sequence: the runner sees the flag after
  // Goto.
  if (c->Lost()) {
    lost = true;
    return;
  }
  if (st + kTimeTolerance < item.at) {
    // Before its place: back to its start if it had played.
    if (item.touched) {
      c->Goto(0.0f);
      item.touched = false;
      item.completed = false;
    }
    return;
  }
  float d = std::max(c->duration, 0.0f);
  float local = std::clamp(st - item.at, 0.0f, d);
  // Snaps to the exact end when rounding leaves the time a hair short.
  if (local + kTimeTolerance >= d) local = d;
  // A finished child is not written again, so it does not overwrite a later tween of the same
  // value, and OnComplete runs once per pass.
  if (item.completed && local >= d) return;
  c->Goto(local);
  item.touched = true;
  if (c->Lost()) {
    lost = true;
    return;
  }
  if (c->onUpdate) CallbackGuard::Run({"tween OnUpdate"}, [c] { c->onUpdate(); });
  if (local >= d) {
    item.completed = true;
    if (c->onComplete) CallbackGuard::Run({"tween OnComplete"}, [c] { c->onComplete(); });
  } else {
    item.completed = false;
  }
}

}  // namespace detail

using detail::SequenceNode;
using detail::TweenNode;

// --- building one -----------------------------------------------------------------------------

TweenSequence Tweens::Sequence() {
  auto node = std::make_unique<SequenceNode>();
  // Even time by default, so that the children's own eases show unchanged.
  node->ease = Ease::Linear;
  return TweenSequence(Add(std::move(node), nullptr));
}

TweenSequence& TweenSequence::Add(const TweenHandle& tween, int place, float position) {
  TweenNode* n = Get();
  if (!n || !n->IsSequence()) return *this;
  auto& seq = static_cast<SequenceNode&>(*n);
  using Item = SequenceNode::Item;
  using Kind = SequenceNode::Kind;
  auto where = static_cast<SequenceNode::Place>(place);
  // Slots and ids mean something only within one runner, so a tween of another runner is refused.
  TweenNode* child = tween.owner_ == owner_ ? tween.Get() : nullptr;
  // A tween plays in one place only, and never inside itself.
  if (!child || child == n || child->nested) return *this;
  // From here on the runner drops the child from its update list and frees it along with the
  // sequence.
  child->nested = true;
  seq.items.push_back(Item{Kind::Tween, where, position, child, {}});
  // The runner prepares a node only once, at its start.
  if (seq.started) seq.Prepare();
  return *this;
}

TweenSequence& TweenSequence::Append(const TweenHandle& tween) {
  return Add(tween, static_cast<int>(SequenceNode::Place::End), 0.0f);
}

TweenSequence& TweenSequence::Join(const TweenHandle& tween) {
  return Add(tween, static_cast<int>(SequenceNode::Place::WithLast), 0.0f);
}

TweenSequence& TweenSequence::Insert(float position, const TweenHandle& tween) {
  return Add(tween, static_cast<int>(SequenceNode::Place::At), std::max(position, 0.0f));
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
  TweenNode* n = Get();
  if (!n || !n->IsSequence()) return *this;
  auto& seq = static_cast<SequenceNode&>(*n);
  seq.items.push_back(SequenceNode::Item{SequenceNode::Kind::Interval,
                                         SequenceNode::Place::End,
                                         seconds > 0.0f ? seconds : 0.0f,
                                         nullptr,
                                         {}});
  if (seq.started) seq.Prepare();
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
  return AddCallback(static_cast<int>(SequenceNode::Place::End), 0.0f, std::move(callback));
}

TweenSequence& TweenSequence::InsertCallback(float position, std::function<void()> callback) {
  return AddCallback(static_cast<int>(SequenceNode::Place::At), std::max(position, 0.0f),
                     std::move(callback));
}

// The place is a SequenceNode::Place passed as an int. A callback has no length, but one inserted
// past the end stretches the timeline up to it.
TweenSequence& TweenSequence::AddCallback(int place, float position,
                                          std::function<void()> callback) {
  TweenNode* n = Get();
  if (!n || !n->IsSequence()) return *this;
  auto& seq = static_cast<SequenceNode&>(*n);
  seq.items.push_back(SequenceNode::Item{SequenceNode::Kind::Callback,
                                         static_cast<SequenceNode::Place>(place), position, nullptr,
                                         std::move(callback)});
  if (seq.started) seq.Prepare();
  return *this;
}

}  // namespace engine
