#pragma once

namespace salvo {

// Kinds of ball. The values are stored and sent as numbers: never renumber them.
enum class EBall : int { DEFAULT = 0, BLACK = 1, BOMB = 2 };

}  // namespace salvo
