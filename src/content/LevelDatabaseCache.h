#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "content/LevelsBricksDatabase.h"
#include "engine/core/Result.h"

namespace salvo {

// The level database file read through a copy of its levels in a compact binary form, kept in
// the player's data folder under the hash of the file's bytes and the block size: a start
// after the first reads that copy (a few milliseconds) instead of parsing megabytes of JSON.
// The copy is made only from a file that loaded without error, so a hit is as good as the
// file; a copy that is missing, for other bytes, cut short or damaged is ignored and made
// again. Nothing about the copy is ever an error: at worst the file is parsed as without it.
class LevelDatabaseCache {
 public:
  static constexpr const char* FILE_NAME = "levels_db.cache";

  // LevelDatabaseFile::Load, through the copy in `folder` (none when empty).
  static engine::Result<void> Load(const std::filesystem::path& file, float blockSize,
                                   LevelsBricksDatabase& database,
                                   const std::filesystem::path& folder);

  // The key a copy is kept under: the file's bytes, the block size and the copy's own format.
  static std::uint64_t Key(std::string_view fileBytes, float blockSize);
};

}  // namespace salvo
