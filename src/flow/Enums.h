#pragma once

#include <cstdint>

namespace salvo {

// The game's shared kinds. Values are fixed: they are stored in level data, progress and
// analytics, so a new member gets a new number and no number is ever reused.

enum class EBrickType : std::int32_t {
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
enum class EDynamicType : std::int32_t {
  MILL = 1,
  SPINNER = 2,
  SMALL_MILL = 3,
  PHYSIC_SPINNER = 4,
  SMALL_PHYSIC_SPINNER = 5,
};

enum class EBall : std::int32_t { DEFAULT = 0, BLACK = 1, BOMB = 2 };

enum class ECannon : std::int32_t { DEFAULT = 0, BLACK = 1, BOMB = 2 };

enum class ELostVariant : std::int32_t {
  NONE = 0,
  BOTTOM_PANEL = 1,
  FINISHED_STEPS = 2,
  BOTTOM_PANEL_AND_FINISHED_STEPS = 3,
};

enum class EAbility : std::int32_t {
  BOMB = 0,
  LINE_DOWN = 1,
  DEVIDE_NUMBER_TWICE = 2,
  INCREASE_BALLS_PLUS_50 = 3,
};

// There is no 12.
enum class EView : std::int32_t {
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

enum class ESound : std::int32_t {
  HIT_1 = 0,
  HIT_2 = 1,
  MAIN_BACKGROUND = 2,
  GAME_BACKGROUND_1 = 3,
};

enum class EVideo : std::int32_t { WIN = 0, LEVEL = 1 };

enum class EStars : std::int32_t { ONE = 1, TWO = 2, THREE = 3, FOUR = 4, FIVE = 5 };

// Where a candidate cell lies relative to the brick placed before it (level generator).
enum class ENearParent : std::int32_t { NONE = 0, HORIZONTAL = 1, VERTICAL = 2, CORNERS = 3 };

}  // namespace salvo
