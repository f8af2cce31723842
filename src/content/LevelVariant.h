#pragma once

#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace salvo {

// One row of the variant table: an alternative layout for a level id.
struct LevelVariant {
  int level = 0;                // level id this layout replaces
  int variant = 0;              // its variant number, 1-based
  engine::Template gameObject;  // the layout; its direct children are bricks and obstacles
};

}  // namespace salvo
