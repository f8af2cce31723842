#pragma once

#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "model/EBrickType.h"

namespace salvo {

// One row of the brick template table: which template a kind of brick is copied from.
struct BrickType {
  EBrickType brickType = EBrickType::DEFAULT;
  engine::Template brick;
};

}  // namespace salvo
