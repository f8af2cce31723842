#pragma once

namespace salvo {

// Star counts. The values are stored and sent as numbers: never renumber them.
enum class EStars : int { ONE = 1, TWO = 2, THREE = 3, FOUR = 4, FIVE = 5 };

}  // namespace salvo
