#pragma once

#include <filesystem>
#include <vector>

#include "content/LevelLayout.h"
#include "content/LevelVariantRow.h"
#include "engine/core/Result.h"

namespace salvo {

// Reads the designers' files of the level folder: layouts (layouts/level_NNN.json, also the
// random field and the variants), the variant table. Formats: assets/levels/README.md.
class LevelLayoutFile {
 public:
  // `blockSize` is the grid step used to work out world positions.
  static engine::Result<void> Load(const std::filesystem::path& file, float blockSize,
                                   LevelLayout& layout);
  // The hand-made layouts of `folder` (level_001.json, level_002.json, ...) in id order; a gap
  // in the numbering is an error.
  static engine::Result<void> ListLayouts(const std::filesystem::path& folder,
                                          std::vector<std::filesystem::path>& files);
  static engine::Result<void> LoadVariantTable(const std::filesystem::path& file,
                                               std::vector<LevelVariantRow>& rows);
};

}  // namespace salvo
