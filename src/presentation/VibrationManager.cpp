/*
 * Records each vibration request, then passes it to the engine's haptics.
 */
#include "presentation/VibrationManager.h"

#include "engine/platform/Haptics.h"

namespace salvo {

void VibrationManager::Vibrate(std::int64_t milliseconds) {
  ++_count;
  _lastMilliseconds = milliseconds;
  engine::Haptics::Rumble(milliseconds);
}

}  // namespace salvo
