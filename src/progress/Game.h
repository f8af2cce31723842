#pragma once

namespace salvo {

// The player's place in the game, stored as JSON under "Game".
struct Game {
  static constexpr int START_LEVEL = 1;
  static constexpr bool IS_FIRST_ENTRANCE = true;

  int CurrentLevel = START_LEVEL;  // highest level unlocked; played next from the main screen
  bool IsFirstEntrance = IS_FIRST_ENTRANCE;  // until the first start has been completed

  Game() = default;
  Game(int currentLevel, bool isFirstEntrance)
      : CurrentLevel(currentLevel), IsFirstEntrance(isFirstEntrance) {}

  bool operator==(const Game&) const = default;
};

}  // namespace salvo
