#pragma once

#include <filesystem>
#include <optional>

#include "content/AtomicFile.h"
#include "content/ContentError.h"
#include "content/LevelsContentDatabase.h"

namespace salvo {

// The content list file (assets/levels/content.json): pictures and videos per level.
class LevelContentFile {
 public:
  // Replaces both lists of `database`; on an error it is unchanged.
  static std::optional<ContentError> Load(const std::filesystem::path& file,
                                          LevelsContentDatabase& database);
  static std::optional<ContentError> Save(const std::filesystem::path& file,
                                          const LevelsContentDatabase& database,
                                          AtomicFile::FailAt failAt = AtomicFile::FailAt::NEVER);
};

}  // namespace salvo
