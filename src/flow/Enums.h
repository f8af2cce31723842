#pragma once

// The small enumerations shared across the game. Their values are stored and sent as numbers:
// never renumber them.

namespace salvo {

enum class EBrickType : int {
  DEFAULT = 0,
  MOVING = 1,
  MILL = 2,
  SPINNER = 3,
  EXPLOSION_HORIZONTAL = 4,
  EXPLOSION_VERTICAL = 5,
  EXPLOSION_HORIZONTAL_AND_VERTICAL = 6,
  EXPLOSION_CIRCLE_R1 = 7,
};

// Obstacles; there is no 0.
enum class EDynamicType : int {
  MILL = 1,
  SPINNER = 2,
  SMALL_MILL = 3,
  PHYSIC_SPINNER = 4,
  SMALL_PHYSIC_SPINNER = 5,
};

enum class EBall : int { DEFAULT = 0, BLACK = 1, BOMB = 2 };

enum class ECannon : int { DEFAULT = 0, BLACK = 1, BOMB = 2 };

enum class ELostVariant : int {
  NONE = 0,
  BOTTOM_PANEL = 1,
  FINISHED_STEPS = 2,
  BOTTOM_PANEL_AND_FINISHED_STEPS = 3,
};

enum class EAbility : int {
  BOMB = 0,
  LINE_DOWN = 1,
  DEVIDE_NUMBER_TWICE = 2,
  INCREASE_BALLS_PLUS_50 = 3,
};

// Screens; there is no 12.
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

enum class ESound : int { HIT_1 = 0, HIT_2 = 1, MAIN_BACKGROUND = 2, GAME_BACKGROUND_1 = 3 };

enum class EVideo : int { WIN = 0, LEVEL = 1 };

enum class EStars : int { ONE = 1, TWO = 2, THREE = 3, FOUR = 4, FIVE = 5 };

enum class ENearParent : int { NONE = 0, HORIZONTAL = 1, VERTICAL = 2, CORNERS = 3 };

}  // namespace salvo
