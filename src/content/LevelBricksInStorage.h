#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "content/BrickInStorage.h"
#include "content/DynamicInStorage.h"

namespace salvo {

// A whole level in plain records: what the level database stores.
struct LevelBricksInStorage {
  int levelId = 0;                     // 1-based layout id
  std::vector<BrickInStorage> bricks;  // in placement order
  // Absent when the level has no obstacles; readers treat absent and empty alike.
  std::optional<std::vector<DynamicInStorage>> dynamicObjects;

  LevelBricksInStorage(int id, std::vector<BrickInStorage> levelBricks)
      : levelId(id), bricks(std::move(levelBricks)) {}
  LevelBricksInStorage(int id, std::vector<BrickInStorage> levelBricks,
                       std::vector<DynamicInStorage> obstacles)
      : levelId(id), bricks(std::move(levelBricks)), dynamicObjects(std::move(obstacles)) {}

  bool operator==(const LevelBricksInStorage&) const = default;
};

}  // namespace salvo
