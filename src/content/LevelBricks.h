#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "content/BrickSource.h"
#include "content/DynamicSource.h"

namespace salvo {

// A layout captured from scene objects, alive only while the catalogue build reads it.
// The pointers are the layout's own bricks and obstacles.
struct LevelBricks {
  int levelId = 0;
  std::vector<const BrickSource*> bricks;                           // already in capture order
  std::optional<std::vector<const DynamicSource*>> dynamicObjects;  // absent: short constructor

  LevelBricks(int id, std::vector<const BrickSource*> layoutBricks)
      : levelId(id), bricks(std::move(layoutBricks)) {}
  LevelBricks(int id, std::vector<const BrickSource*> layoutBricks,
              std::vector<const DynamicSource*> obstacles)
      : levelId(id), bricks(std::move(layoutBricks)), dynamicObjects(std::move(obstacles)) {}
};

}  // namespace salvo
