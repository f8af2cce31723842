/*
 * Turns plain callbacks into timer routines and runs them on this component, so that disabling it
 * stops them together. The three timer calls differ in the SetTimer overload and arguments they
 * pick, and share StartAsync as the way in.
 */
#include "util/CoroutineManager.h"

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
  return StartAsync(SetTimer(duration, repeatTimes, std::move(callback)));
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

engine::Routine CoroutineManager::SetTimer(float duration, int repeatTimes, Callback callback) {
  // With `duration` 2 and `repeatTimes` 3 the calls come at about 0, 2 and 4 seconds, and the
  // routine ends at about 6.
  for (int counter = 0; counter < repeatTimes; ++counter) {
    if (callback) callback();
    co_await engine::WaitForSeconds{duration};
  }
}

}  // namespace salvo
