#pragma once

#include <string_view>

#include "engine/core/Diagnostics.h"
#include "util/Logger.h"

namespace salvo {

// What the game's main and the tools set first thing: every warning of the engine and the game
// goes to standard error, where the player or the developer sees it, and to the log when one
// is open.
inline void InstallWarningSink() {
  engine::Diagnostics::SetSink([](std::string_view line) {
    engine::Diagnostics::ToStandardError(line);
    Logger::Warn(line);
  });
}

}  // namespace salvo
