#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/RunOptions.h"

namespace salvo::tools {

// A tool's command line read against its flag table. When the tool must stop at once, `exitCode`
// says how: 0 once --help has printed `usage` on stdout, 2 once a mistyped line has printed what
// is wrong ("PROGRAM: why") and `usage` on stderr.
struct ToolFlags {
  std::vector<engine::GivenFlag> given;
  std::optional<int> exitCode;

  static ToolFlags Read(std::string_view program, int argc, const char* const* argv,
                        std::span<const engine::Flag> flags, const std::string& usage);
};

}  // namespace salvo::tools
