#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "model/EBrickType.h"

namespace salvo {

// One row of the brick template table: which template a kind of brick is copied from.
struct BrickType {
  EBrickType brickType = EBrickType::DEFAULT;
  engine::Template brick;
};

}  // namespace salvo
