/*
 * Sets the engine's time scale outright, so repeated freezes never stack.
 */
#include "util/TimerManager.h"

#include "engine/Engine.h"

namespace salvo {

void TimerManager::FreezeGame() {
  engine().time.SetTimeScale(0.0f);
}

void TimerManager::UnFreezeGame() {
  engine().time.SetTimeScale(1.0f);
}

}  // namespace salvo
