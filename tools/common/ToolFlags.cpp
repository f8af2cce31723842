/*
 * Parses a tool's flags and prints help or errors itself, leaving the caller to stop when exitCode
 * is set.
 */
#include "common/ToolFlags.h"

#include <cstdio>
#include <utility>

#include "engine/core/Result.h"

namespace salvo::tools {

ToolFlags ToolFlags::Read(std::string_view program, int argc, const char* const* argv,
                          std::span<const engine::Flag> flags, const std::string& usage) {
  ToolFlags read;
  engine::Result<std::vector<engine::GivenFlag>> given = engine::ParseFlags(argc, argv, flags);
  if (!given.Ok()) {
    // The precision is passed because a string_view need not end in a null character.
    std::fprintf(stderr, "%.*s: %s\n%s", static_cast<int>(program.size()), program.data(),
                 given.Error().ToString().c_str(), usage.c_str());
    read.exitCode = 2;
    return read;
  }
  read.given = std::move(given).Value();
  // The parser hands back --help alone when it is anywhere on the line.
  if (!read.given.empty() && read.given.front().name == "--help") {
    std::printf("%s", usage.c_str());
    // Zero still means stop; only an empty exitCode lets the tool go on.
    read.exitCode = 0;
  }
  return read;
}

}  // namespace salvo::tools
