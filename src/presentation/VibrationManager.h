#pragma once

#include <cstdint>

namespace salvo {

// Makes the device vibrate. Desktops have no vibrator, so the requests are counted (for the
// game's tools and tests) and otherwise have no effect.
class VibrationManager {
 public:
  VibrationManager() = delete;

  static void Vibrate(std::int64_t milliseconds) {
    ++_count;
    _lastMilliseconds = milliseconds;
  }
  static int Count() { return _count; }
  static std::int64_t LastMilliseconds() { return _lastMilliseconds; }
  static void ResetCount() { _count = 0; }

 private:
  static inline int _count = 0;
  static inline std::int64_t _lastMilliseconds = 0;
};

}  // namespace salvo
