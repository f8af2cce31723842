#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/LevelConst.h"
#include "engine/core/Result.h"

namespace salvo {

// The designers' plan for the content list (assets/levels/content_plan.json): which background
// each level shows (the names cycle through the levels in layout-id order) and which levels
// play a level video and a win video. The catalogue build turns it into content.json, with
// each level's picture being its own thumbnail.
struct LevelContentPlan {
  struct Videos {
    int level = 0;  // layout id
    std::string levelVideoClip;
    std::string winVideoClip;
  };

  std::vector<std::string> backgrounds;  // at least one
  std::vector<Videos> videos;            // one row per layout id at most

  static engine::Result<void> Load(const std::filesystem::path& file, LevelContentPlan& plan);

  // The content entry of the level at `index` (layout id index + 1) before numbering: its
  // background, its videos if it has a row, and `image` as its picture.
  LevelConst EntryFor(int index, std::string image) const;
};

}  // namespace salvo
