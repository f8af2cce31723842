#pragma once

namespace salvo {

// Kinds of ball a burst can fire.
enum class EBall : int { DEFAULT = 0, BLACK = 1, BOMB = 2 };

}  // namespace salvo
