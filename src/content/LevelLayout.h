#pragma once

#include <string>
#include <vector>

#include "content/LayoutBrick.h"
#include "content/LayoutObstacle.h"

namespace salvo {

// A hand-made layout as read from its file: bricks from the row picture first (top row first,
// left to right), then the listed bricks, then the obstacles. This is the sibling order of the
// layout object made from it.
struct LevelLayout {
  std::string note;
  std::vector<LayoutBrick> bricks;
  std::vector<LayoutObstacle> obstacles;
};

}  // namespace salvo
