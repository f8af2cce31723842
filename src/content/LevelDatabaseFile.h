#pragma once

#include <filesystem>

#include "content/AtomicFile.h"
#include "content/LevelsBricksDatabase.h"
#include "engine/core/Result.h"

namespace salvo {

// The level database file (assets/levels/levels_db.json): the stored levels and variants of a
// LevelsBricksDatabase, and the block size their world positions were captured at. The format
// is described in assets/levels/README.md.
class LevelDatabaseFile {
 public:
  static constexpr int FORMAT = 1;

  // Replaces the database's level lists with the file's; on an error the database is unchanged.
  // A file built with another block size than `blockSize` (the settings') is refused: its
  // bricks would sit off the field's grid.
  static engine::Result<void> Load(const std::filesystem::path& file, float blockSize,
                                   LevelsBricksDatabase& database);
  // Writes the level lists, captured at `blockSize`, atomically: a failed write keeps the old
  // file.
  static engine::Result<void> Save(const std::filesystem::path& file,
                                   const LevelsBricksDatabase& database, float blockSize,
                                   AtomicFile::FailAt failAt = AtomicFile::FailAt::NEVER);
};

}  // namespace salvo
