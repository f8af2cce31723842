#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

// What Tweens keeps for each tween; only the tween sources include this.
namespace engine::detail {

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
    if (!captured) {
      captured = true;
      Capture();
    }
    Apply(EaseValue(ease, duration > 0.0f ? t / duration : 1.0f));
  }
  // Its target (or a target inside it) has been destroyed.
  virtual bool Lost() const { return life && !life->alive; }
  virtual bool IsSequence() const { return false; }

  uint64_t id = 0;
  uint32_t slot = 0;
  std::shared_ptr<const LifeToken> life;
  float duration = 0.0f;
  float delay = 0.0f;
  float delayElapsed = 0.0f;
  float elapsed = 0.0f;  // within the current loop
  int loops = 1;         // -1: endless
  int loopsDone = 0;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  bool paused = false;
  bool started = false;
  bool captured = false;
  bool relative = false;
  bool nested = false;
  bool killed = false;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
};

}  // namespace engine::detail
