#pragma once

#include <filesystem>

#include "content/AtomicFile.h"
#include "content/LevelsContentDatabase.h"
#include "engine/core/Result.h"

namespace salvo {

// The content list file (assets/levels/content.json): pictures and videos per level.
class LevelContentFile {
 public:
  // Replaces both lists of `database`; on an error it is unchanged.
  static engine::Result<void> Load(const std::filesystem::path& file,
                                   LevelsContentDatabase& database);
  static engine::Result<void> Save(const std::filesystem::path& file,
                                   const LevelsContentDatabase& database,
                                   AtomicFile::FailAt failAt = AtomicFile::FailAt::NEVER);
};

}  // namespace salvo
