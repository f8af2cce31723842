#include "util/CoroutineManager.h"

#include <algorithm>

#include "engine/Engine.h"

namespace salvo {

engine::RoutineHandle CoroutineManager::SetTimeout(float duration, Callback callback) {
  // The bool argument selects the overload that waits before calling; an int would select the
  // counted one, which calls first.
  return StartAsync(SetTimer(duration, false, std::move(callback)));
}

engine::RoutineHandle CoroutineManager::SetImmediate(float duration, bool repeat,
                                                     Callback callback) {
  return StartAsync(SetTimer(duration, repeat, std::move(callback)));
}

engine::RoutineHandle CoroutineManager::SetCounterTimer(float duration, int repeatTimes,
                                                        Callback callback) {
  auto self = std::make_shared<engine::RoutineHandle>();
  *self = StartAsync(SetTimer(duration, repeatTimes, std::move(callback), self));
  return *self;
}

engine::RoutineHandle CoroutineManager::StartAsync(engine::Routine routine) {
  if (!routine) return {};
  return engine().routines.Start(*this, std::move(routine));
}

void CoroutineManager::Stop(engine::RoutineHandle handle) {
  if (handle.IsNone()) return;
  engine().routines.Stop(handle);
}

void CoroutineManager::StopCoroutines(const std::vector<engine::RoutineHandle>& handles) {
  for (const engine::RoutineHandle& handle : handles)
    Stop(handle);
}

void CoroutineManager::OnDisable() {
  StopAll();
}

void CoroutineManager::StopAll() {
  engine().routines.StopAllOn(*this);
}

// The callback is taken by value so that it lives in the routine's own frame; a reference could
// dangle after the first wait.
engine::Routine CoroutineManager::SetTimer(float duration, bool repeat, Callback callback) {
  do {
    co_await engine::WaitForSeconds{duration};
    if (callback) callback();
  } while (repeat);
}

engine::Routine CoroutineManager::SetTimer(float duration, int repeatTimes, Callback callback,
                                           std::shared_ptr<const engine::RoutineHandle> self) {
  // Call n is due n durations after the first, not one duration after the frame that made
  // call n - 1: waiting from the frame dropped the time a frame overshoots, so at 60 frames a
  // second a 0.015 s counter made one call a frame (the levels list filled 10 % late).
  const double first = engine().time.GameTime();
  for (int counter = 0; counter < repeatTimes; ++counter) {
    // Calls that fell due in one frame run one after another; one of them may have stopped
    // this routine (its frame goes on to the next wait), and then no further call is made.
    if (counter > 0 && !engine().routines.IsRunning(*self)) co_return;
    if (callback) callback();
    const double due = first + static_cast<double>(duration) * (counter + 1);
    const double now = engine().time.GameTime();
    if (!(duration > 0.0f) || due > now)
      co_await engine::WaitForSeconds{static_cast<float>(std::max(0.0, due - now))};
  }
}

}  // namespace salvo
