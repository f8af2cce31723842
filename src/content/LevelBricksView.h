#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "content/BrickView.h"
#include "content/DynamicView.h"

namespace salvo {

// A level ready to be placed by the brick spawner; made fresh for every play.
struct LevelBricksView {
  int levelId = 0;
  std::vector<BrickView> bricks;                     // same order as the stored bricks
  std::optional<std::vector<DynamicView>> dynamics;  // absent when the level has no obstacles

  LevelBricksView(int id, std::vector<BrickView> levelBricks, std::vector<DynamicView> obstacles)
      : levelId(id), bricks(std::move(levelBricks)), dynamics(std::move(obstacles)) {}
  LevelBricksView(int id, std::vector<BrickView> levelBricks)
      : levelId(id), bricks(std::move(levelBricks)) {}
};

}  // namespace salvo
