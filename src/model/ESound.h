#pragma once

namespace salvo {

// Sound effects and music tracks. The values are stored and sent as numbers: never renumber them.
enum class ESound : int { HIT_1 = 0, HIT_2 = 1, MAIN_BACKGROUND = 2, GAME_BACKGROUND_1 = 3 };

}  // namespace salvo
