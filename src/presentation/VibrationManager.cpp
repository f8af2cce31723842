/*
 * Hands each vibration request to the installed callback, or to the platform's haptics when none
 * is set, so callers never choose.
 */
#include "presentation/VibrationManager.h"

#include <utility>

#include "engine/platform/Haptics.h"

namespace salvo {

void VibrationManager::Vibrate(std::int64_t milliseconds) {
  if (_vibrator) {
    _vibrator(milliseconds);
    return;
  }
  engine::Haptics::Rumble(milliseconds);
}

VibrationManager::Vibrator VibrationManager::SetVibrator(Vibrator vibrator) {
  return std::exchange(_vibrator, std::move(vibrator));
}

}  // namespace salvo
