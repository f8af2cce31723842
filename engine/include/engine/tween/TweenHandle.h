#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class Tweens;
namespace detail {
struct TweenNode;
}

// Restart jumps back to the start values at each new loop; Yoyo plays every other loop backwards.
enum class LoopType { Restart, Yoyo };
// Fast turns the shortest way (at most 180 degrees); FastBeyond360 turns all the way from the
// current angle to the given one, so 0 to 360 is one full turn.
enum class RotateMode { Fast, FastBeyond360 };

// Names a tween made by Tweens and configures it fluently:
//   engine.tweens.Move(t, to, 0.3f).SetEase(Ease::Linear).OnComplete([] { ... });
// Copyable and safe to keep: once the tween has ended (completed or killed) every call on the
// handle does nothing. Settings take effect when made before the tween's first update (the
// callbacks and Kill at any time). Tweens start on the next update of their clock; the start
// value is read when the tween starts (after its delay).
class TweenHandle {
 public:
  TweenHandle() = default;

  bool IsNone() const { return id_ == 0; }
  explicit operator bool() const { return id_ != 0; }
  // Not yet completed nor killed.
  bool IsActive() const;
  bool IsPlaying() const;
  bool operator==(const TweenHandle& o) const { return owner_ == o.owner_ && id_ == o.id_; }

  TweenHandle& SetEase(Ease ease);
  // `loops` plays in all; -1 loops without end.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenHandle& SetDelay(float seconds);
  // Runs on real time: it goes on while the game is frozen.
  TweenHandle& SetUnscaled(bool unscaled = true);
  // The end value is an offset from the start value.
  TweenHandle& SetRelative(bool relative = true);
  // The tween dies silently (no callbacks) when `target` is destroyed.
  TweenHandle& SetLink(const Object& target);
  // After every update of the animated value.
  TweenHandle& OnUpdate(std::function<void()> callback);
  // Once, when the last loop ends (not when killed without completing).
  TweenHandle& OnComplete(std::function<void()> callback);

  // Ends the tween where it is; with `complete` it jumps to its end values and calls OnComplete.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause();
  void Play();
  // One loop, or every loop when `includeLoops` (-1 for endless tweens).
  float Duration(bool includeLoops = true) const;

 protected:
  friend class Tweens;
  friend class TweenSequence;
  TweenHandle(Tweens* owner, std::shared_ptr<const LifeToken> ownerLife, uint32_t slot, uint64_t id)
      : owner_(owner), ownerLife_(std::move(ownerLife)), slot_(slot), id_(id) {}
  Tweens* Owner() const { return ownerLife_ && ownerLife_->alive ? owner_ : nullptr; }
  // The tween, while it has not ended.
  detail::TweenNode* Get() const;

  Tweens* owner_ = nullptr;
  std::shared_ptr<const LifeToken> ownerLife_;
  uint32_t slot_ = 0;
  uint64_t id_ = 0;
};

}  // namespace engine
