#pragma once

namespace salvo {

// Kinds of obstacle; there is no 0. The values are stored and sent as numbers: never renumber them.
enum class EDynamicType : int {
  MILL = 1,
  SPINNER = 2,
  SMALL_MILL = 3,
  PHYSIC_SPINNER = 4,
  SMALL_PHYSIC_SPINNER = 5,
};

}  // namespace salvo
