#pragma once

#include <string_view>

#include "engine/core/Result.h"

namespace salvo::tools {

// The levels a tool works on, first to last, both included.
struct LevelRange {
  int first = 1;
  int last = 1;

  // "A-B" with 1 <= A <= B, as --levels takes it; the error names `flag`.
  static engine::Result<LevelRange> Parse(std::string_view flag, std::string_view text);
};

}  // namespace salvo::tools
