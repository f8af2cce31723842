#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "flow/LevelReport.h"

namespace salvo {

// What K plays of one level came to. A win counts only without a continue.
struct LevelBalance {
  int level = 0;
  int runs = 0;      // plays that reported a line
  int wins = 0;      // won without a continue
  int wonLater = 0;  // won after a continue
  double winRate = 0.0;
  double stars = 0.0;        // mean over all plays, 0 for a play that was not a clean win
  double shots = 0.0;        // mean over all plays
  double stepsLeft = -1.0;   // mean over the clean wins; -1: none
  double continues = 0.0;    // mean over all plays
  double longestShot = 0.0;  // the longest of all plays
  int recalled = 0;          // plays with a shot that ran to the recall of long shots
  double seconds = 0.0;      // mean game seconds per play
};

// What a level holds, from the level database: -1 when the level has no record.
struct LevelContent {
  int bricks = -1;
  int numberSum = -1;
};

struct BalanceSeries {
  std::string name;  // "abilities_off", "abilities_on"
  std::vector<LevelBalance> levels;

  const LevelBalance* Find(int level) const;
};

struct BalanceReport {
  int first = 1;
  int last = 1;
  int runs = 0;
  int handMade = 0;  // levels 1..handMade are hand-made, the rest generated
  std::string player = "strong";
  std::vector<BalanceSeries> series;
  std::map<int, LevelContent> content;  // per level; written into each series' rows

  const BalanceSeries* Find(const std::string& name) const;

  // Folds the lines of every play of one series into per-level figures; `expected` plays of
  // each level were started (a play that printed nothing counts as a loss). A play whose
  // longest shot reached `recallSeconds` had a shot recalled.
  static BalanceSeries Summarise(const std::string& name, int first, int last, int expected,
                                 const std::vector<LevelReport>& lines, double recallSeconds);

  std::string ToJson() const;
  static engine::Result<BalanceReport> Load(const std::filesystem::path& file);
  engine::Result<void> Save(const std::filesystem::path& file) const;
};

// The chart: win rate (top) and mean steps left (bottom) per level, the hand-made and the
// generated part shaded apart and named above each panel, clear of its title; `before`
// (another run) drawn under it for comparison. Level numbers under a panel are round numbers
// far enough apart to read on any range.
// The step between level numbers under a chart panel whose levels are `slot` pixels apart: the
// smallest round step (1, 2, 5, 10, 20, 25, 50, ...) that puts labels at least `gap` apart.
int LabelStep(float slot, float gap);

engine::Result<void> DrawBalanceChart(const BalanceReport& report, const BalanceReport* before,
                                      const std::filesystem::path& file, int stepBudget);

}  // namespace salvo
