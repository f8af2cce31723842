#pragma once

#include <cstdint>

namespace salvo {

// Makes the device vibrate: a rumble on a haptic device or a game controller that offers one
// (engine::Haptics), nothing otherwise. Every request is counted, for the game's tools and
// tests, whether or not something rumbled.
class VibrationManager {
 public:
  VibrationManager() = delete;

  static void Vibrate(std::int64_t milliseconds);

  static int Count() { return _count; }
  static std::int64_t LastMilliseconds() { return _lastMilliseconds; }
  static void ResetCount() {
    _count = 0;
    _lastMilliseconds = 0;
  }

 private:
  static inline int _count = 0;
  static inline std::int64_t _lastMilliseconds = 0;
};

}  // namespace salvo
