#pragma once

#include <optional>
#include <string>

namespace salvo {

// What one level played by the built-in player came to: the line `salvo --autoplay` prints for
// it, and what the balance tool reads back.
struct LevelReport {
  int level = 0;
  bool won = false;
  int shots = 0;
  int stepsLeft = 0;
  int stars = 0;
  int continues = 0;
  double seconds = 0.0;      // game seconds of play on the level's field
  double longestShot = 0.0;  // game seconds from a release to the last ball gone

  // One line:
  // {"level":..,"result":"won"|"lost","shots":..,"steps_left":..,"stars":..,"continues":..,
  //  "seconds":..,"longest_shot":..}
  std::string ToJson() const;
  // Nothing when the text is not such a line.
  static std::optional<LevelReport> Parse(const std::string& text);
};

}  // namespace salvo
