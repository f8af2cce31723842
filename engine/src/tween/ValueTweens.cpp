// Tweens of one value, read through a getter and written through a setter: any float or
// vector, and the transform's position, rotation and scale.

#include <cmath>
#include <memory>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenNode.h"
#include "engine/tween/Tweens.h"

namespace engine {

namespace detail {

// Blends from one value to another and hands each result to the setter. Capture fixes the two
// ends, Apply writes the blend for an eased fraction: from 2 to 6, a fraction of 0.25 gives 3.
template <class T>
struct ValueNode : TweenNode {
  std::function<T()> get;
  std::function<void(T)> set;
  T from{};
  T to{};

  void Capture() override {
    // Without a getter the start stays as it was set beforehand, as Value does.
    if (get) from = get();
    // The target was an offset until now: 2 from a start of 3 becomes 5.
    if (relative) to = from + to;
  }
  void Apply(float e) override {
    if (!set) return;
    // The end is exact, whatever the rounding of the blend.
    set(e == 1.0f ? to : from + (to - from) * e);
  }
};

// An angle that in Fast mode takes the shorter way round. The target can only be adjusted once the
// start is known, hence in Capture.
struct RotateNode : ValueNode<float> {
  RotateMode mode = RotateMode::Fast;

  void Capture() override {
    ValueNode<float>::Capture();
    // Other modes and relative turns keep their full angle, so a relative 720 makes two whole
    // turns.
    if (mode != RotateMode::Fast || relative) return;
    // From 350 to 10 the difference is -340, which becomes 20: the tween runs up to 370 instead of
    // back through 180. The end is therefore the same direction as asked for, but not always the
    // same number.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    to = from + d;
  }
};

}  // namespace detail

namespace {

using detail::RotateNode;
using detail::ValueNode;

// Node may be a subclass of ValueNode, so the caller gets the concrete type back and can set more
// fields before adding it. Nothing is read here: the getter is first called in Capture.
template <class T, class Node = ValueNode<T>>
std::unique_ptr<Node> MakeValue(std::function<T()> get, std::function<void(T)> set, T to,
                                float duration) {
  auto node = std::make_unique<Node>();
  node->get = std::move(get);
  node->set = std::move(set);
  node->to = to;
  node->duration = duration;
  return node;
}

// A value of a transform, as the pair of accessors that read and write it.
template <class T>
struct Property {
  T (Transform::*get)() const;
  void (Transform::*set)(T);
};

// World properties go through the parent at each read and write, so the target is a fixed place or
// angle in the world even when the parent moves meanwhile. The local ones stay relative to the
// parent.
constexpr Property<Vec2> kPosition{&Transform::Position, &Transform::SetPosition};
constexpr Property<Vec2> kLocalPosition{&Transform::LocalPosition, &Transform::SetLocalPosition};
constexpr Property<float> kRotation{&Transform::Rotation, &Transform::SetRotation};
constexpr Property<float> kLocalRotation{&Transform::LocalRotation, &Transform::SetLocalRotation};
constexpr Property<Vec2> kLocalScale{&Transform::LocalScale, &Transform::SetLocalScale};

template <class T, class Node = ValueNode<T>>
std::unique_ptr<Node> MakeProperty(Transform& transform, Property<T> p, T to, float duration) {
  // The accessors keep a bare pointer to the transform, which must outlive their use. That is why
  // the callers below pass the game object as the link.
  Transform* t = &transform;
  return MakeValue<T, Node>([t, p] { return (t->*p.get)(); }, [t, p](T v) { (t->*p.set)(v); }, to,
                            duration);
}

// One coordinate of a vector property; the other keeps whatever it has at each update.
std::unique_ptr<ValueNode<float>> MakeAxis(Transform& transform, Property<Vec2> p,
                                           float Vec2::*axis, float to, float duration) {
  Transform* t = &transform;
  return MakeValue<float>([t, p, axis] { return (t->*p.get)().*axis; },
                          [t, p, axis](float v) {
                            // Read anew at each write instead of once at the start, so an X and a
                            // Y tween can run together on one transform without undoing each
                            // other.
                            Vec2 now = (t->*p.get)();
                            now.*axis = v;
                            (t->*p.set)(now);
                          },
                          to, duration);
}

// The mode is set before the node reaches the runner, as Capture depends on it.
std::unique_ptr<RotateNode> MakeTurn(Transform& transform, Property<float> p, float to,
                                     float duration, RotateMode mode) {
  auto node = MakeProperty<float, RotateNode>(transform, p, to, duration);
  node->mode = mode;
  return node;
}

}  // namespace

// Has no link: whatever the accessors refer to must last as long as the tween, unless SetLink ties
// it to an object. Kill by target does not find it until then.
TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                       float duration) {
  return Add(MakeValue<float>(std::move(getter), std::move(setter), to, duration), nullptr);
}

TweenHandle Tweens::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to,
                       float duration) {
  return Add(MakeValue<Vec2>(std::move(getter), std::move(setter), to, duration), nullptr);
}

// No getter, so Capture leaves the given start alone. With SetRelative the target counts from it:
// from 1 to 2 ends at 3.
TweenHandle Tweens::Value(float from, float to, float duration,
                          std::function<void(float)> onValue) {
  auto node = MakeValue<float>({}, std::move(onValue), to, duration);
  node->from = from;
  return Add(std::move(node), nullptr);
}

// Linked to the game object, so Tweens::Kill with that object finds it, as it does the other
// transform tweens below.
TweenHandle Tweens::Move(Transform& transform, Vec2 to, float duration) {
  return Add(MakeProperty(transform, kPosition, to, duration), &transform.gameObject());
}

TweenHandle Tweens::MoveX(Transform& transform, float to, float duration) {
  return Add(MakeAxis(transform, kPosition, &Vec2::x, to, duration), &transform.gameObject());
}

TweenHandle Tweens::MoveY(Transform& transform, float to, float duration) {
  return Add(MakeAxis(transform, kPosition, &Vec2::y, to, duration), &transform.gameObject());
}

// The target is in the parent's space, so the object still follows its parent while moving.
TweenHandle Tweens::MoveLocal(Transform& transform, Vec2 to, float duration) {
  return Add(MakeProperty(transform, kLocalPosition, to, duration), &transform.gameObject());
}

TweenHandle Tweens::MoveLocalX(Transform& transform, float to, float duration) {
  return Add(MakeAxis(transform, kLocalPosition, &Vec2::x, to, duration), &transform.gameObject());
}

TweenHandle Tweens::MoveLocalY(Transform& transform, float to, float duration) {
  return Add(MakeAxis(transform, kLocalPosition, &Vec2::y, to, duration), &transform.gameObject());
}

TweenHandle Tweens::Rotate(Transform& transform, float to, float duration, RotateMode mode) {
  return Add(MakeTurn(transform, kRotation, to, duration, mode), &transform.gameObject());
}

TweenHandle Tweens::RotateLocal(Transform& transform, float to, float duration, RotateMode mode) {
  return Add(MakeTurn(transform, kLocalRotation, to, duration, mode), &transform.gameObject());
}

// Works on the local scale; the world scale is only derived from the parents and has no setter.
TweenHandle Tweens::Scale(Transform& transform, Vec2 to, float duration) {
  return Add(MakeProperty(transform, kLocalScale, to, duration), &transform.gameObject());
}

// The same factor for both axes.
TweenHandle Tweens::Scale(Transform& transform, float to, float duration) {
  return Scale(transform, Vec2{to, to}, duration);
}

// The accessors are opaque to the runner, so the target is passed separately to serve as the link;
// it is not read or written itself.
TweenHandle Tweens::Fade(const Object& target, std::function<float()> getAlpha,
                         std::function<void(float)> setAlpha, float to, float duration) {
  return Add(MakeValue<float>(std::move(getAlpha), std::move(setAlpha), to, duration), &target);
}

TweenHandle Tweens::Size(const Object& target, std::function<Vec2()> getSize,
                         std::function<void(Vec2)> setSize, Vec2 to, float duration) {
  return Add(MakeValue<Vec2>(std::move(getSize), std::move(setSize), to, duration), &target);
}

}  // namespace engine
