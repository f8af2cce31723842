#pragma once

#include <vector>

#include "content/Vec3.h"
#include "model/EBrickType.h"

namespace salvo {

// One brick of a hand-made layout file, with its cell and the world values worked out.
struct LayoutBrick {
  EBrickType kind = EBrickType::DEFAULT;
  int column = 0;
  int row = 0;
  Vec3 position;          // world centre of the cell
  float rotation = 0.0f;  // degrees about z
  int number = 1;
  // MOVING only: the path in world units (the layout's own coordinates), speed and locks.
  std::vector<Vec3> path;
  float speed = 5.0f;
  bool freezeX = false;
  bool freezeY = false;
  bool freezeZ = false;
};

}  // namespace salvo
