#pragma once

#include <cstdint>

namespace engine {

// Rumble on a device that offers it: SDL's haptic devices first, then a game controller's
// rumble. Nothing happens until a program opens it (the window run does; headless runs and
// tests never touch a device), nor when no device offers it.
class Haptics {
 public:
  Haptics() = delete;

  // Looks for a device once; true when one can rumble.
  static bool Open();
  static void Close();
  // Rumbles for `milliseconds`; false when there is nothing to rumble.
  static bool Rumble(std::int64_t milliseconds);
};

}  // namespace engine
