#pragma once

#include <utility>
#include <vector>

#include "content/LevelBricksInStorage.h"

namespace salvo {

// An alternative layout of a level: the same record with its variant number (1, 2, ...).
// Usable wherever a LevelBricksInStorage is read.
struct LevelVariantBricksInStorage : LevelBricksInStorage {
  int variant = 0;

  LevelVariantBricksInStorage(int id, int variantNumber, std::vector<BrickInStorage> levelBricks)
      : LevelBricksInStorage(id, std::move(levelBricks)), variant(variantNumber) {}
  LevelVariantBricksInStorage(int id, int variantNumber, std::vector<BrickInStorage> levelBricks,
                              std::vector<DynamicInStorage> obstacles)
      : LevelBricksInStorage(id, std::move(levelBricks), std::move(obstacles)),
        variant(variantNumber) {}

  bool operator==(const LevelVariantBricksInStorage&) const = default;
};

}  // namespace salvo
