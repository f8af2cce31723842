#pragma once

#include <string>

namespace salvo {

// The pictures and videos of one playable level. Sprites and clips are asset names that the
// presentation layer resolves; an empty name means none (a level without a win clip is a level
// without video).
struct LevelConst {
  int Id = 0;                   // layout id, 1-based
  std::string Image;            // item picture in the levels list
  std::string BackgroundImage;  // still background behind the field
  std::string LevelVideoClip;   // background video while playing
  std::string WinVideoClip;     // video played on a win

  LevelConst() = default;

  bool operator==(const LevelConst&) const = default;
};

}  // namespace salvo
