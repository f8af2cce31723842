#pragma once

namespace salvo {

// The abilities offered between shots. The values are stored and sent as numbers: never renumber
// them.
enum class EAbility : int {
  BOMB = 0,
  LINE_DOWN = 1,
  DEVIDE_NUMBER_TWICE = 2,
  INCREASE_BALLS_PLUS_50 = 3,
};

}  // namespace salvo
