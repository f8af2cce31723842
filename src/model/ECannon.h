#pragma once

namespace salvo {

// Kinds of cannon, one per kind of ball. The values are stored and sent as numbers: never renumber
// them.
enum class ECannon : int { DEFAULT = 0, BLACK = 1, BOMB = 2 };

}  // namespace salvo
