#pragma once

#include <string_view>

namespace salvo {

// The single sink of the game's diagnostic lines. It discards them: nothing depends on it.
class Logger {
 public:
  static void Log(std::string_view /*message*/) {}
};

}  // namespace salvo
