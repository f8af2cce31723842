#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace salvo {

// The game's physics layers by name, so settings can name them instead of using bare numbers.
struct PhysicsLayers {
  static constexpr int DEFAULT = 0;
  static constexpr int UI = 5;
  static constexpr int BALL = 8;
  static constexpr int BRICK = 9;
  static constexpr int WALL = 10;
  static constexpr int OBSTACLE = 11;
  static constexpr int BOTTOM = 12;  // the line balls return to and bricks lose on
  static constexpr int ZONE = 13;    // warning and distance triggers
  static constexpr int COUNT = 32;   // layer numbers are 0..31

  struct Entry {
    std::string_view name;
    int layer;
  };
  static constexpr std::array<Entry, 8> NAMES{{{"Default", DEFAULT},
                                               {"UI", UI},
                                               {"Ball", BALL},
                                               {"Brick", BRICK},
                                               {"Wall", WALL},
                                               {"Obstacle", OBSTACLE},
                                               {"Bottom", BOTTOM},
                                               {"Zone", ZONE}}};

  static constexpr std::optional<int> FromName(std::string_view name) {
    for (const Entry& e : NAMES)
      if (e.name == name) return e.layer;
    return std::nullopt;
  }
};

}  // namespace salvo
