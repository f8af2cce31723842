#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSequence.h"

namespace engine {

class Transform;

// Makes and advances every tween. The frame loop calls Update once a frame with the scaled and
// the unscaled delta; each tween uses the one it was set to.
//
// Tweens of a transform die silently with its game object. Other tweens die with the object
// given to SetLink (Fade and Size take theirs as an argument). A duration of zero or less
// completes on the tween's first update: at once, but after the caller has had the chance to
// attach its callbacks.
class Tweens {
 public:
  Tweens();
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  void Update(float scaledDelta, float unscaledDelta);

  // Any value through a getter and a setter.
  TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to,
                 float duration);
  TweenHandle To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to,
                 float duration);
  // A number from `from` to `to`, handed to `onValue` on every update.
  TweenHandle Value(float from, float to, float duration, std::function<void(float)> onValue);

  TweenHandle Move(Transform& transform, Vec2 to, float duration);
  TweenHandle MoveX(Transform& transform, float to, float duration);
  TweenHandle MoveY(Transform& transform, float to, float duration);
  TweenHandle MoveLocal(Transform& transform, Vec2 to, float duration);
  TweenHandle MoveLocalX(Transform& transform, float to, float duration);
  TweenHandle MoveLocalY(Transform& transform, float to, float duration);
  // Degrees about z.
  TweenHandle Rotate(Transform& transform, float to, float duration,
                     RotateMode mode = RotateMode::Fast);
  TweenHandle RotateLocal(Transform& transform, float to, float duration,
                          RotateMode mode = RotateMode::Fast);
  TweenHandle Scale(Transform& transform, Vec2 to, float duration);
  TweenHandle Scale(Transform& transform, float to, float duration);
  // Opacity and UI size of whatever component `target` is, through its accessors.
  TweenHandle Fade(const Object& target, std::function<float()> getAlpha,
                   std::function<void(float)> setAlpha, float to, float duration);
  TweenHandle Size(const Object& target, std::function<Vec2()> getSize,
                   std::function<void(Vec2)> setSize, Vec2 to, float duration);

  TweenSequence Sequence();

  // Kills every tween linked to `target` (or to its transform).
  void Kill(const Object& target, bool complete = false);
  void KillAll(bool complete = false);
  // Tweens playing on their own (not inside a sequence), not yet ended.
  size_t Count() const;

 private:
  friend class TweenHandle;
  friend class TweenSequence;
  using Node = detail::TweenNode;

  TweenHandle Add(std::unique_ptr<Node> node, const Object* link);
  TweenHandle Handle(uint32_t slot) const;
  Node* Find(uint32_t slot, uint64_t id) const;
  void Advance(Node& node, float delta);
  void Finish(Node& node, bool complete);
  void Free(uint32_t slot);

  std::shared_ptr<LifeToken> life_;
  std::vector<std::unique_ptr<Node>> slots_;
  std::vector<uint32_t> free_;
  struct Entry {
    uint32_t slot;
    uint64_t id;
  };
  std::vector<Entry> order_;  // roots in creation order; ended ones are dropped by Update
  uint64_t nextId_ = 1;
};

}  // namespace engine
