#pragma once

// The bounds every level record keeps, in the level database and in the designers' files
// (assets/levels/README.md lists them). Outside them a level cannot be played: a brick out of
// the field is never reached, a runaway speed throws balls and bricks through the walls, a
// level with thousands of bricks never finishes placing them.

#include <string>

#include "model/FieldGeometry.h"

namespace salvo {

struct LevelRange {
  double min;
  double max;

  bool Holds(double v) const { return v >= min && v <= max; }
  // Against the bounds as floats: 0.432 read into a float is a hair above the double 0.432.
  bool Holds(float v) const { return v >= static_cast<float>(min) && v <= static_cast<float>(max); }
  bool Holds(int v) const { return Holds(static_cast<double>(v)); }
};

namespace LevelRanges {

// Ids and counts.
inline constexpr LevelRange LEVEL_ID{1, 9999};
inline constexpr LevelRange VARIANT{1, 99};
inline constexpr LevelRange NUMBER{1, 9999};  // a brick's number (toughness)
inline constexpr int MAX_BRICKS = FieldGeometry::COLUMNS * FieldGeometry::MAX_ROWS;  // one per cell
inline constexpr int MAX_OBSTACLES = 32;
inline constexpr int MAX_WAYPOINTS = 32;

// World positions (level database): the 11 × 16 cells of the brick area at the largest block
// size; z is flat. Read as floats these are the floats of 2.376, 3.24 and 3.672 exactly.
inline constexpr LevelRange WORLD_X{
    -FieldGeometry::WALL_INNER_CELLS * FieldGeometry::MAX_BLOCK_SIZE,
    FieldGeometry::WALL_INNER_CELLS* FieldGeometry::MAX_BLOCK_SIZE};
inline constexpr LevelRange WORLD_Y{
    FieldGeometry::GRID_BOTTOM_CELLS * FieldGeometry::MAX_BLOCK_SIZE,
    FieldGeometry::TOP_INNER_CELLS* FieldGeometry::MAX_BLOCK_SIZE};
inline constexpr LevelRange WORLD_Z{-1, 1};
// A rotation is a unit quaternion: every part within ±1, its length 1 give or take this.
inline constexpr double QUAT_LENGTH_SLACK = 0.01;

// Grid cells (layout files): the centres of the brick area; paths and obstacles may use
// fractions.
inline constexpr LevelRange COLUMN{0, FieldGeometry::COLUMNS - 1};
inline constexpr LevelRange ROW{0, FieldGeometry::MAX_ROWS - 1};
inline constexpr LevelRange DEGREES{-360, 360};  // a starting angle

// Speeds: a moving brick in world units per second (it must move), an obstacle in degrees per
// second (0 or less stands still).
inline constexpr LevelRange MOVE_SPEED{0.01, 10};
inline constexpr LevelRange TURN_SPEED{-720, 720};

// Picture and clip names: letters, digits, '_' and '-'.
inline constexpr size_t MAX_NAME = 64;

// "must be from 1 to 9999"; names the bounds, never the value found.
inline std::string Text(const LevelRange& range) {
  auto number = [](double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  return "must be from " + number(range.min) + " to " + number(range.max);
}

inline bool IsName(const std::string& name) {
  if (name.size() > MAX_NAME) return false;
  for (char ch : name)
    if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
          ch == '_' || ch == '-'))
      return false;
  return true;
}

}  // namespace LevelRanges
}  // namespace salvo
