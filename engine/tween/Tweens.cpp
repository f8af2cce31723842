/*
 * Changes values over time: value nodes read, blend and write through callables, and sequences
 * place such nodes and callbacks on a common timeline. The factories build a node and Add stores
 * it; the returned handle names it by slot and id, so a stale handle finds nothing. Update
 * advances root nodes in creation order, Advance handles delay and loops and calls Goto, and a
 * sequence's Goto drives its children through Step. Killing a node just marks it, and its memory
 * is released later from Update, so callbacks may kill tweens that are still being worked on.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

// --- nodes ------------------------------------------------------------------------------------

namespace detail {

// Float frame deltas add up to a hair under the intended sums; this much counts as reached.
constexpr float kTimeTolerance = 1e-5f;

// One tween: a value tween or a sequence. Roots are advanced by Update; nested ones by their
// sequence.
struct TweenNode {
  virtual ~TweenNode() = default;

  // Reads the start value; runs once, when the tween first plays.
  virtual void Capture() {}
  // Sets the value for eased progress `e` (0 start, 1 end; may overshoot).
  virtual void Apply(float /*e*/) {}
  // Lays out a sequence; value tweens have nothing to do.
  virtual void Prepare() {}
  // Back at the start of a restarted loop.
  virtual void Rewind() {}
  // Puts the tween at `t` seconds into its loop.
  virtual void Goto(float t) {
    // Captured on the first Goto and not at creation, so the tween starts from the value its
    // target has after any delay or earlier sequence items.
    if (!captured) {
      captured = true;
      Capture();
    }
    // A zero duration goes straight to the end value, which also avoids dividing by zero.
    Apply(EaseValue(ease, duration > 0.0f ? t / duration : 1.0f));
  }
  // Its target (or a target inside it) has been destroyed.
  virtual bool Lost() const { return life && !life->alive; }
  virtual bool IsSequence() const { return false; }

  uint64_t id = 0;
  uint32_t slot = 0;
  // Null for a tween tied to no object; the base Lost is then false.
  std::shared_ptr<const LifeToken> life;
  float duration = 0.0f;
  float delay = 0.0f;
  float delayElapsed = 0.0f;
  float elapsed = 0.0f;  // within the current loop
  int loops = 1;         // -1: endless
  // Its parity gives the direction of a yoyo: odd passes run backwards.
  int loopsDone = 0;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  bool paused = false;
  bool started = false;
  bool captured = false;
  bool relative = false;
  // Set when the tween joins a sequence and never cleared: from then on Step plays it, and Update
  // drops it from its list.
  bool nested = false;
  // Finished or cancelled. Handles stop finding the node at once, while the object stays until it
  // is freed.
  bool killed = false;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
};

template <class T>
struct ValueNode : TweenNode {
  std::function<T()> get;
  std::function<void(T)> set;
  T from{};
  T to{};

  void Capture() override {
    // Without a getter, as in Tweens::Value, the preset start value is kept.
    if (get) from = get();
    // From here on `to` is absolute: a start of 3 and a relative 5 blend from 3 to 8.
    if (relative) to = from + to;
  }
  void Apply(float e) override {
    if (!set) return;
    // The end is exact, whatever the rounding of the blend.
    set(e == 1.0f ? to : from + (to - from) * e);
  }
};

struct RotateNode : ValueNode<float> {
  RotateMode mode = RotateMode::Fast;

  void Capture() override {
    ValueNode<float>::Capture();
    // Fast and relative turns use the target angle as it stands; other modes take the shorter way
    // round.
    if (mode != RotateMode::Fast || relative) return;
    // Going from 350 to 10, d is -340, which becomes 20, so `to` is 370 and the turn is 20 degrees
    // forwards instead of 340 back.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    to = from + d;
  }
};

// Plays its items against one local clock. Prepare gives each item its start, and Goto moves the
// clock either way. The child nodes are owned by the manager's slots, so the pointers here are
// plain ones.
struct SequenceNode : TweenNode {
  enum class Kind { Tween, Callback, Interval };
  enum class Place { End, WithLast, At };
  struct Item {
    Kind kind;
    Place place;
    float position = 0.0f;  // At: where; Interval: how long
    TweenNode* node = nullptr;
    std::function<void()> callback;
    float at = 0.0f;  // laid out by Prepare
    bool touched = false;
    bool completed = false;
    bool fired = false;
  };

  std::vector<Item> items;
  // Sequence time of the previous Goto, after easing; comparing with it gives the direction.
  float last = 0.0f;
  bool lost = false;

  bool IsSequence() const override { return true; }
  bool Lost() const override { return lost || TweenNode::Lost(); }

  // Works out the layout from scratch, so it can be repeated after items are added. Example:
  // append a 2 s tween (at 0), join a 2 s tween with a 1 s delay (at 1, end 3), append a 1 s tween
  // (at 3): the duration is 4.
  void Prepare() override {
    float end = 0.0f;
    float lastStart = 0.0f;
    for (Item& item : items) {
      switch (item.kind) {
        case Kind::Tween: {
          item.node->Prepare();
          float base = item.place == Place::End        ? end
                       : item.place == Place::WithLast ? lastStart
                                                       : item.position;
          // The start without the delay is kept, so a tween joined to a delayed one does not
          // inherit that delay.
          lastStart = base;
          item.at = base + std::max(item.node->delay, 0.0f);
          end = std::max(end, item.at + std::max(item.node->duration, 0.0f));
          break;
        }
        case Kind::Callback:
          item.at = item.place == Place::At ? item.position : end;
          // A callback placed past the last tween lengthens the sequence, or the clock would never
          // reach it.
          end = std::max(end, item.at);
          break;
        case Kind::Interval:
          end += item.position;
          break;
      }
    }
    duration = end;
  }

  void Rewind() override {
    for (Item& item : items) {
      item.fired = false;
      item.completed = false;
      if (item.node) item.node->Rewind();
    }
  }

  void Goto(float t) override {
    // A sequence has no start value of its own; its children capture theirs when they are first
    // stepped.
    captured = true;
    float st = duration > 0.0f ? EaseValue(ease, t / duration) * duration : 0.0f;
    bool forward = st >= last;
    last = st;
    // Going back, items are stepped in reverse, so a later tween returns its target to its start
    // before an earlier tween on the same target writes its own value. The size is read again on
    // each turn because callbacks may add items.
    if (forward) {
      for (size_t i = 0; i < items.size() && !killed && !lost; ++i)
        Step(i, st, true);
    } else {
      for (size_t i = items.size(); i-- > 0 && !killed && !lost;)
        Step(i, st, false);
    }
  }

  void Step(size_t i, float st, bool forward) {
    Item& item = items[i];
    if (item.kind == Kind::Interval) return;
    if (item.kind == Kind::Callback) {
      // Callbacks fire on forward steps only. Passing one backwards arms it again for the next
      // forward pass.
      if (st + kTimeTolerance < item.at) {
        item.fired = false;
      } else if (forward && !item.fired) {
        // Marked before the call, because `item` may dangle once the callback has grown the
        // vector.
        item.fired = true;
        std::function<void()> callback = item.callback;  // it may add items to us
        if (callback) callback();
      }
      return;
    }
    TweenNode* c = item.node;
    // A killed child is passed over and the rest plays on, whereas a lost one ends the whole
    // sequence through `lost`.
    if (c->killed) return;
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
    // Snaps to the exact end: with d 0.5 and local 0.499995, the tolerance makes local 0.5, so the
    // child gets its final value and completes.
    if (local + kTimeTolerance >= d) local = d;
    // A completed child is not written again, so it does not overwrite a later tween on the same
    // target.
    if (item.completed && local >= d) return;
    c->Goto(local);
    item.touched = true;
    if (c->Lost()) {
      lost = true;
      return;
    }
    if (c->onUpdate) c->onUpdate();
    if (local >= d) {
      item.completed = true;
      if (c->onComplete) c->onComplete();
    } else {
      // Moved back inside its span, the child can complete once more.
      item.completed = false;
    }
  }
};

}  // namespace detail

using detail::RotateNode;
using detail::SequenceNode;
using detail::TweenNode;
using detail::ValueNode;

// --- manager ----------------------------------------------------------------------------------

Tweens::Tweens(Engine& engine) : engine_(engine), life_(std::make_shared<LifeToken>()) {}

Tweens::~Tweens() {
  // Handles share this token, and callables destroyed below may hold handles, so it is marked
  // first.
  life_->alive = false;
  std::vector<std::unique_ptr<Node>> doomed;
  doomed.swap(slots_);  // node destructors run user callables: keep our lists consistent
}

TweenHandle Tweens::Add(std::unique_ptr<Node> node, const Object* link) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  // Ids are not reused, so a handle to the slot's former node no longer matches in Find. Find
  // treats 0 as no tween.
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

// A killed node counts as gone although its slot may not be freed yet.
TweenNode* Tweens::Find(uint32_t slot, uint64_t id) const {
  if (id == 0 || slot >= slots_.size()) return nullptr;
  Node* n = slots_[slot].get();
  return n && n->id == id && !n->killed ? n : nullptr;
}

// A sequence takes its children with it. They sit in slots_ too, but Update drops nested nodes
// from order_ and so does not free them itself.
void Tweens::Free(uint32_t slot) {
  // Moved out of the slot first, so that callables running in the destructor find the slot empty.
  std::unique_ptr<Node> doomed = std::move(slots_[slot]);
  free_.push_back(slot);
  if (doomed && doomed->IsSequence())
    for (auto& item : static_cast<SequenceNode&>(*doomed).items)
      if (item.node) Free(item.node->slot);
}

// Compacts order_ in place while reading it: `keep` never passes the read index, so an entry is
// not overwritten before its visit. If the second of three tweens ends, the third moves to index 1
// and creation order is kept.
void Tweens::Update(float scaledDelta, float unscaledDelta) {
  size_t n = order_.size();
  size_t keep = 0;
  // The entry is taken by value because Advance runs user callbacks, which may add tweens and
  // reallocate order_.
  auto visit = [&](Entry e, bool advance) {
    Node* node = slots_[e.slot].get();
    if (!node || node->id != e.id) return;  // freed with its sequence
    if (node->nested) return;               // plays inside a sequence now
    if (advance && !node->killed) Advance(*node, node->unscaled ? unscaledDelta : scaledDelta);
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
  // A negative or NaN delta counts as no time passed.
  if (!(dt > 0.0f)) dt = 0.0f;
  if (n.delayElapsed < n.delay) {
    n.delayElapsed += dt;
    if (n.delayElapsed < n.delay) return;
    // Time beyond the delay goes into the tween: with a delay of 0.5, 0.4 already waited and a
    // step of 0.3, 0.2 is left to play.
    dt = n.delayElapsed - n.delay;
  }
  if (!n.started) {
    n.started = true;
    // A sequence learns its duration only here; items added from now on trigger a new layout
    // themselves.
    n.Prepare();
  }
  n.elapsed += dt;
  // One turn per finished loop, then one for the remainder. With a duration of 1 and elapsed at
  // 2.2, two loops end and the last turn goes to 0.2. A finite loop count can stop it sooner.
  for (;;) {
    bool backwards = n.loopType == LoopType::Yoyo && n.loopsDone % 2 == 1;
    if (n.duration > 0.0f && n.elapsed + detail::kTimeTolerance < n.duration) {
      n.Goto(backwards ? n.duration - n.elapsed : n.elapsed);
      // The setter or a callback may have destroyed the target, so this is checked again before
      // onUpdate runs.
      if (n.Lost()) n.killed = true;
      if (!n.killed && n.onUpdate) n.onUpdate();
      return;
    }
    // The end of a loop.
    n.Goto(backwards ? 0.0f : n.duration);
    if (n.Lost()) n.killed = true;
    if (n.killed) return;
    ++n.loopsDone;
    // A zero duration ends after one pass even when set to endless, since elapsed time could never
    // use up such loops and this would not return.
    if (n.duration <= 0.0f || (n.loops >= 0 && n.loopsDone >= std::max(n.loops, 1))) {
      if (n.onUpdate) n.onUpdate();
      if (!n.killed) {
        // Marked before onComplete, so a Kill from inside the callback cannot complete the tween
        // twice.
        n.killed = true;
        if (n.onComplete) n.onComplete();
      }
      return;
    }
    // Carries the surplus into the next loop. The tolerance may have ended this one slightly
    // early, hence the floor at 0.
    n.elapsed = std::max(n.elapsed - n.duration, 0.0f);
    // A long stall skips whole loops (pairs of them for yoyo, to keep the direction).
    float cycle = n.loopType == LoopType::Yoyo ? 2.0f * n.duration : n.duration;
    // An endless 1 s yoyo with 7.3 s left over keeps 1.3: one full pass and 0.3 of the next, in
    // the same direction as after seven passes. Finite loops are not skipped, because they have to
    // be counted.
    if (n.loops < 0 && n.elapsed > cycle) n.elapsed = std::fmod(n.elapsed, cycle);
    if (n.loopType == LoopType::Restart) {
      // Goto takes the children back to their starts, and Rewind then clears the marks Step
      // leaves. A callback at 0 needs this, since the clock never lies before it and Step would
      // not arm it again.
      n.Goto(0.0f);
      n.Rewind();
    }
    if (n.onUpdate) n.onUpdate();
    if (n.killed) return;
  }
}

void Tweens::Finish(Node& n, bool complete) {
  if (n.killed) return;
  // A nested tween is cancelled without completing, as its sequence decides where it stands; a
  // lost one has no target left to write to.
  if (!complete || n.nested || n.Lost()) {
    n.killed = true;
    return;
  }
  if (!n.started) {
    // A tween killed before it began still needs its layout, or a sequence would not know its end.
    n.started = true;
    n.Prepare();
  }
  // A yoyo of 2 loops finishes at its start value, one of 3 at its end value. An endless one is
  // completed at its end.
  bool endsAtStart = n.loopType == LoopType::Yoyo && n.loops > 0 && n.loops % 2 == 0;
  n.Goto(endsAtStart ? 0.0f : n.duration);
  if (n.killed || n.Lost()) {
    n.killed = true;
    return;
  }
  // Set before the callbacks, so that a nested call to Finish returns at once.
  n.killed = true;
  if (n.onUpdate) n.onUpdate();
  if (n.onComplete) n.onComplete();
}

// Matches by life token, so tweens made without a link are reached only after SetLink. Children of
// sequences are left alone even if they are linked to the target.
void Tweens::Kill(const Object& target, bool complete) {
  const LifeToken* key = target.Life().get();
  // Indexed, with the size read on each turn, because callbacks run by Finish may add tweens and
  // grow slots_.
  for (size_t i = 0; i < slots_.size(); ++i) {
    Node* n = slots_[i].get();
    if (n && !n->nested && !n->killed && n->life.get() == key) Finish(*n, complete);
  }
}

void Tweens::KillAll(bool complete) {
  for (size_t i = 0; i < slots_.size(); ++i) {
    Node* n = slots_[i].get();
    // Nested nodes need no visit: once their sequence is killed, nothing steps them.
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

// --- factories --------------------------------------------------------------------------------

namespace {
// Node is named by the caller so that RotateNode can be built here too; the other types are
// deduced.
template <class Node, class T, class G, class S>
std::unique_ptr<Node> MakeValue(G get, S set, T to, float duration) {
  auto node = std::make_unique<Node>();
  node->get = std::move(get);
  node->set = std::move(set);
  node->to = to;
  node->duration = duration;
  return node;
}
}  // namespace

// Has no linked object, so Kill with a target and the Lost check do not apply until SetLink names
// one.
TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                       float duration) {
  return Add(MakeValue<ValueNode<float>>(std::move(getter), std::move(setter), to, duration),
             nullptr);
}

TweenHandle Tweens::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to,
                       float duration) {
  return Add(MakeValue<ValueNode<Vec2>>(std::move(getter), std::move(setter), to, duration),
             nullptr);
}

TweenHandle Tweens::Value(float from, float to, float duration,
                          std::function<void(float)> onValue) {
  auto node =
      MakeValue<ValueNode<float>>(std::function<float()>(), std::move(onValue), to, duration);
  // There is no getter here, so Capture keeps this value as the start.
  node->from = from;
  return Add(std::move(node), nullptr);
}

TweenHandle Tweens::Move(Transform& transform, Vec2 to, float duration) {
  // The lambdas hold a bare pointer. Linking to the game object lets Advance, Step and Finish
  // check Lost before they use it.
  Transform* t = &transform;
  return Add(MakeValue<ValueNode<Vec2>>([t] { return t->Position(); },
                                        [t](Vec2 v) { t->SetPosition(v); }, to, duration),
             &t->gameObject());
}

TweenHandle Tweens::MoveX(Transform& transform, float to, float duration) {
  Transform* t = &transform;
  return Add(MakeValue<ValueNode<float>>([t] { return t->Position().x; },
                                         [t](float v) {
                                           // The position is read afresh on each step and only x
                                           // replaced, so a MoveY on the same transform can run
                                           // alongside.
                                           Vec2 p = t->Position();
                                           p.x = v;
                                           t->SetPosition(p);
                                         },
                                         to, duration),
             &t->gameObject());
}

TweenHandle Tweens::MoveY(Transform& transform, float to, float duration) {
  Transform* t = &transform;
  return Add(MakeValue<ValueNode<float>>([t] { return t->Position().y; },
                                         [t](float v) {
                                           Vec2 p = t->Position();
                                           p.y = v;
                                           t->SetPosition(p);
                                         },
                                         to, duration),
             &t->gameObject());
}

TweenHandle Tweens::MoveLocal(Transform& transform, Vec2 to, float duration) {
  Transform* t = &transform;
  return Add(MakeValue<ValueNode<Vec2>>([t] { return t->LocalPosition(); },
                                        [t](Vec2 v) { t->SetLocalPosition(v); }, to, duration),
             &t->gameObject());
}

TweenHandle Tweens::MoveLocalX(Transform& transform, float to, float duration) {
  Transform* t = &transform;
  return Add(MakeValue<ValueNode<float>>([t] { return t->LocalPosition().x; },
                                         [t](float v) {
                                           t->SetLocalPosition({v, t->LocalPosition().y});
                                         },
                                         to, duration),
             &t->gameObject());
}

TweenHandle Tweens::MoveLocalY(Transform& transform, float to, float duration) {
  Transform* t = &transform;
  return Add(MakeValue<ValueNode<float>>([t] { return t->LocalPosition().y; },
                                         [t](float v) {
                                           t->SetLocalPosition({t->LocalPosition().x, v});
                                         },
                                         to, duration),
             &t->gameObject());
}

TweenHandle Tweens::Rotate(Transform& transform, float to, float duration, RotateMode mode) {
  Transform* t = &transform;
  auto node = MakeValue<RotateNode>([t] { return t->Rotation(); },
                                    [t](float v) { t->SetRotation(v); }, to, duration);
  // Capture reads the mode, so it has to be set before the tween first plays.
  node->mode = mode;
  return Add(std::move(node), &t->gameObject());
}

TweenHandle Tweens::RotateLocal(Transform& transform, float to, float duration, RotateMode mode) {
  Transform* t = &transform;
  auto node = MakeValue<RotateNode>([t] { return t->LocalRotation(); },
                                    [t](float v) { t->SetLocalRotation(v); }, to, duration);
  node->mode = mode;
  return Add(std::move(node), &t->gameObject());
}

TweenHandle Tweens::Scale(Transform& transform, Vec2 to, float duration) {
  Transform* t = &transform;
  return Add(MakeValue<ValueNode<Vec2>>([t] { return t->LocalScale(); },
                                        [t](Vec2 v) { t->SetLocalScale(v); }, to, duration),
             &t->gameObject());
}

TweenHandle Tweens::Scale(Transform& transform, float to, float duration) {
  // Both axes head for the same value, each from its own start: (1, 2) scaled to 3 ends at (3, 3).
  return Scale(transform, Vec2{to, to}, duration);
}

// The target serves only as the link; the alpha itself goes through the two callables.
TweenHandle Tweens::Fade(const Object& target, std::function<float()> getAlpha,
                         std::function<void(float)> setAlpha, float to, float duration) {
  return Add(MakeValue<ValueNode<float>>(std::move(getAlpha), std::move(setAlpha), to, duration),
             &target);
}

TweenHandle Tweens::Size(const Object& target, std::function<Vec2()> getSize,
                         std::function<void(Vec2)> setSize, Vec2 to, float duration) {
  return Add(MakeValue<ValueNode<Vec2>>(std::move(getSize), std::move(setSize), to, duration),
             &target);
}

TweenSequence Tweens::Sequence() {
  auto node = std::make_unique<SequenceNode>();
  // The node default, OutQuad, would bend the timeline of all the children.
  node->ease = Ease::Linear;
  return TweenSequence(Add(std::move(node), nullptr));
}

// --- handles ----------------------------------------------------------------------------------

TweenNode* TweenHandle::Get() const {
  Tweens* owner = Owner();
  // Looked up on every call, so the setters do nothing on an ended tween and still return the
  // handle for chaining.
  return owner ? owner->Find(slot_, id_) : nullptr;
}

bool TweenHandle::IsActive() const {
  return Get() != nullptr;
}

// A tween still waiting out its delay counts as playing.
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
    // Every negative count becomes -1, endless, and 0 becomes 1.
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

// Takes effect only before the tween first plays, because Capture reads the flag once.
TweenHandle& TweenHandle::SetRelative(bool relative) {
  if (TweenNode* n = Get()) n->relative = relative;
  return *this;
}

TweenHandle& TweenHandle::SetLink(const Object& target) {
  // Replaces an earlier link; a tween follows one object at a time.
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
  // Advance tests this before it counts the delay, so a pause holds the delay too. Step does not
  // look at it: nested tweens follow their sequence.
  if (TweenNode* n = Get()) n->paused = true;
}

void TweenHandle::Play() {
  if (TweenNode* n = Get()) n->paused = false;
}

float TweenHandle::Duration(bool includeLoops) const {
  TweenNode* n = Get();
  if (!n) return 0.0f;
  // Lays out a sequence that has not started, whose duration would otherwise still be 0. The
  // tween's own delay is not included, and endless loops give -1.
  n->Prepare();
  if (!includeLoops) return n->duration;
  return n->loops < 0 ? -1.0f : n->duration * static_cast<float>(n->loops);
}

// --- sequences --------------------------------------------------------------------------------

TweenSequence& TweenSequence::Add(const TweenHandle& tween, int place, float position) {
  TweenNode* n = Get();
  if (!n || !n->IsSequence()) return *this;
  auto& seq = static_cast<SequenceNode&>(*n);
  using Item = SequenceNode::Item;
  using Kind = SequenceNode::Kind;
  auto where = static_cast<SequenceNode::Place>(place);
  // Slots and ids mean something only within one manager, so a handle from another one is refused.
  TweenNode* child = tween.owner_ == owner_ ? tween.Get() : nullptr;
  // A tween plays in one place only, and never inside itself.
  if (!child || child == n || child->nested) return *this;
  child->nested = true;
  seq.items.push_back(Item{Kind::Tween, where, position, child, {}});
  // A running sequence needs the new item placed now; one that has not started is laid out when it
  // begins.
  if (seq.started) seq.Prepare();
  return *this;
}

TweenSequence& TweenSequence::Append(const TweenHandle& tween) {
  return Add(tween, static_cast<int>(SequenceNode::Place::End), 0.0f);
}

// Starts together with the tween added before it, or at 0 if there is none.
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
  // The gap moves only the end, so a Join after it still starts with the tween before the gap.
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

TweenSequence& TweenSequence::AddCallback(int place, float position,
                                          std::function<void()> callback) {
  TweenNode* n = Get();
  if (!n || !n->IsSequence()) return *this;
  auto& seq = static_cast<SequenceNode&>(*n);
  // If the sequence has already passed this point, the callback fires on its next forward step, as
  // its fired mark is still clear.
  seq.items.push_back(SequenceNode::Item{SequenceNode::Kind::Callback,
                                         static_cast<SequenceNode::Place>(place), position, nullptr,
                                         std::move(callback)});
  if (seq.started) seq.Prepare();
  return *this;
}

}  // namespace engine
