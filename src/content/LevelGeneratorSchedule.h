#pragma once

#include <filesystem>
#include <vector>

#include "content/LevelBricksInStorage.h"
#include "engine/core/Result.h"

namespace salvo {

// How hard the generated levels are (assets/levels/difficulty.json), applied by the catalogue
// build after the generator. Each generated level gets a target load, and every number of the
// level is scaled by the same factor to meet it, so the chain keeps its order (its first
// bricks the softest) while the level as a whole gets harder or easier. A level's load is the
// sum of its numbers, each weighed by its row: the rising panel reaches the low rows first, so
// a number there asks more of the player than the same number at the top. The target is a
// ramp over the layout ids times the entry of a repeating tooth, so the curve rises in a
// saw-tooth of rests and hard levels.
//
//   ramp:       points (layout id, load), ids ascending; linear between them, held before the
//               first and after the last
//   tooth:      factors of consecutive generated levels, the first generated level on entry 0
//   rowWeights: the weight of a number in row 0, 1, ... from the top; rows past the list
//               weigh as its last entry, and without a list every row weighs 1
//   levels:     factors of single levels (layout id), for those that play far off the curve
struct LevelGeneratorSchedule {
  struct Point {
    int level = 0;
    double load = 0.0;
  };
  struct Adjust {
    int level = 0;
    double factor = 1.0;
  };

  std::vector<Point> ramp;         // empty: the numbers stay as generated
  std::vector<double> tooth;       // empty: 1 everywhere
  std::vector<double> rowWeights;  // empty: 1 everywhere
  std::vector<Adjust> levels;      // one per layout id at most

  static constexpr double MIN_FACTOR = 0.05;
  static constexpr double MAX_FACTOR = 20.0;
  static constexpr double MAX_LOAD = 10000000.0;
  static constexpr size_t MAX_ENTRIES = 1000;

  static engine::Result<void> Load(const std::filesystem::path& file,
                                   LevelGeneratorSchedule& schedule);

  // The load asked of the generated level with layout id `levelId`, the `generated`-th
  // generated level (from 0); 0 when the schedule has no ramp.
  double TargetLoad(int levelId, int generated) const;
  // The load of `level` on a grid of `blockSize` cells.
  double Load(const LevelBricksInStorage& level, float blockSize) const;
  // Scales every number of `level` towards its target load, each rounded to the nearest whole
  // number within 1 to 9999 (so the load lands near the target, not on it).
  void Apply(LevelBricksInStorage& level, int generated, float blockSize) const;
};

}  // namespace salvo
