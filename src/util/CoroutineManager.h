#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace salvo {

// The scene's one place for delayed, repeated and counted calls. Calls started here outlive the
// screen or object that asked for them; they are stopped by handle, or all at once when this
// component is disabled. Every wait counts game time, so a frozen game holds them.
class CoroutineManager : public engine::Component {
 public:
  using Callback = std::function<void()>;

  // Calls `callback` once, `duration` seconds from now (never inside this call).
  engine::RoutineHandle SetTimeout(float duration, Callback callback);
  // The first call comes after `duration`; with `repeat`, again every `duration` until stopped.
  engine::RoutineHandle SetImmediate(float duration, bool repeat, Callback callback);
  // Calls `callback` now, then every `duration`, `repeatTimes` calls in all; the routine ends
  // one `duration` after the last call. No call at all when `repeatTimes` <= 0. The calls keep
  // to their times counted from the first one: a frame longer than `duration` makes every call
  // that fell due in it, so the calls take the same time at any frame rate.
  engine::RoutineHandle SetCounterTimer(float duration, int repeatTimes, Callback callback);
  // Runs `routine` on this component; none (and nothing started) for a none routine.
  engine::RoutineHandle StartAsync(engine::Routine routine);
  // None and ended handles are ignored.
  void Stop(engine::RoutineHandle handle);
  void StopCoroutines(const std::vector<engine::RoutineHandle>& handles);

 protected:
  void OnDisable() override;

 private:
  engine::Routine SetTimer(float duration, bool repeat, Callback callback);
  engine::Routine SetTimer(float duration, int repeatTimes, Callback callback,
                           std::shared_ptr<const engine::RoutineHandle> self);
  void StopAll();
};

}  // namespace salvo
