#pragma once

#include <string>

namespace salvo {

// One won level in the stored list. The pictures and clips are in-memory copies that the level
// play fills from the level's content (asset names, empty for none); they mean nothing once
// stored and are never read back.
struct Level {
  int Id = 0;     // level number
  int Stars = 0;  // best stars earned; 0 when not yet won
  std::string BackgroundImage;
  std::string LevelVideoClip;
  std::string WinVideoClip;

  Level() = default;
  explicit Level(int id) : Id(id) {}
  Level(int id, int stars) : Id(id), Stars(stars) {}

  bool operator==(const Level&) const = default;
};

}  // namespace salvo
