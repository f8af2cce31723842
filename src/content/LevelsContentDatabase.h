#pragma once

#include <vector>

#include "content/LevelConst.h"

namespace salvo {

// The pictures and videos of every playable level, hand-made and generated, in layout-id order.
class LevelsContentDatabase {
 public:
  // The live list itself.
  std::vector<LevelConst>& LevelsConst() { return _levels; }
  const std::vector<LevelConst>& LevelsConst() const { return _levels; }
  std::vector<LevelConst>& RandomLevels() { return _randomLevels; }
  const std::vector<LevelConst>& RandomLevels() const { return _randomLevels; }
  int LevelsCount() const { return static_cast<int>(_levels.size()); }

 private:
  std::vector<LevelConst> _randomLevels;  // kept with the asset; nothing reads it
  std::vector<LevelConst> _levels;
};

}  // namespace salvo
