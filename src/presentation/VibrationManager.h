#pragma once

#include <cstdint>
#include <functional>

namespace salvo {

// Makes the device vibrate: a rumble on a haptic device or a game controller that offers one
// (engine::Haptics), nothing otherwise.
class VibrationManager {
 public:
  // Where a request goes instead of the device (a test's recorder).
  using Vibrator = std::function<void(std::int64_t milliseconds)>;

  VibrationManager() = delete;

  static void Vibrate(std::int64_t milliseconds);

  // Sends every request to `vibrator` from now on, or to the device again when it is empty;
  // returns the one it replaces.
  static Vibrator SetVibrator(Vibrator vibrator);

 private:
  static inline Vibrator _vibrator;
};

}  // namespace salvo
