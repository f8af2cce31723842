#pragma once

namespace salvo {

// Kinds of brick. The values are stored and sent as numbers: never renumber them.
enum class EBrickType : int {
  DEFAULT = 0,
  MOVING = 1,
  MILL = 2,
  SPINNER = 3,
  EXPLOSION_HORIZONTAL = 4,
  EXPLOSION_VERTICAL = 5,
  EXPLOSION_HORIZONTAL_AND_VERTICAL = 6,
  EXPLOSION_CIRCLE_R1 = 7,
};

}  // namespace salvo
