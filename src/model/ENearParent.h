#pragma once

namespace salvo {

// Where the random level generator puts a brick next to the one before it. The values are stored
// and sent as numbers: never renumber them.
enum class ENearParent : int { NONE = 0, HORIZONTAL = 1, VERTICAL = 2, CORNERS = 3 };

}  // namespace salvo
