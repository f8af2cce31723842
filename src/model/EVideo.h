#pragma once

namespace salvo {

// Kinds of background video. The values are stored and sent as numbers: never renumber them.
enum class EVideo : int { WIN = 0, LEVEL = 1 };

}  // namespace salvo
