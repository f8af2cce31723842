#pragma once

#include <vector>

#include "progress/Level.h"

namespace salvo {

// Every level ever won, in the order they were first won; stored as JSON under "Levels".
struct LevelsList {
  std::vector<Level> Levels;

  LevelsList() = default;

  bool operator==(const LevelsList&) const = default;
};

}  // namespace salvo
