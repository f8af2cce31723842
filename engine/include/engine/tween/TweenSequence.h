#pragma once

#include <functional>

#include "engine/tween/TweenHandle.h"

namespace engine {

// A timeline of tweens, intervals and callbacks that plays as one tween. Tweens added to it
// leave the normal update and play at their place in the timeline (their own delay shifts
// them; their loops are not used inside a sequence). Sequences can be nested.
class TweenSequence : public TweenHandle {
 public:
  TweenSequence() = default;

  // At the end of the timeline.
  TweenSequence& Append(const TweenHandle& tween);
  // At the start of the tween added last.
  TweenSequence& Join(const TweenHandle& tween);
  // At `position` seconds from the start.
  TweenSequence& Insert(float position, const TweenHandle& tween);
  TweenSequence& AppendInterval(float seconds);
  TweenSequence& AppendCallback(std::function<void()> callback);
  TweenSequence& InsertCallback(float position, std::function<void()> callback);

 private:
  friend class Tweens;
  explicit TweenSequence(const TweenHandle& h) : TweenHandle(h) {}
  TweenSequence& Add(const TweenHandle& tween, int place, float position);
  TweenSequence& AddCallback(int place, float position, std::function<void()> callback);
};

}  // namespace engine
