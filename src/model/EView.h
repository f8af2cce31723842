#pragma once

namespace salvo {

// Screens; there is no 12. The values are stored and sent as numbers: never renumber them.
enum class EView : int {
  MAIN = 0,
  GAME = 1,
  LEVELS = 2,
  PAUSE = 3,
  WIN = 4,
  FAIL = 5,
  SETTINGS = 6,
  START = 7,
  DEVELOPMENT = 8,
  DEBUG = 9,
  VIDEO = 10,
  LOADING = 11,
  RATE = 13,
};

}  // namespace salvo
