#pragma once

#include <filesystem>

#include "content/LevelsBricksDatabase.h"
#include "content/LevelsContentDatabase.h"
#include "engine/core/Result.h"

namespace salvo {

// Loads what the catalogue build shipped (levels_db.json and content.json of the level folder)
// at game start and checks that the two make a playable game: at least one level, ids 1..N in
// order, every level with bricks, one content entry per level, variants of existing levels.
// A missing, corrupt or inconsistent pair is an error naming the file and the place; the game
// prints it and stops instead of starting empty. On an error both databases are unchanged.
class LevelCatalogueLoader {
 public:
  static std::filesystem::path DefaultFolder();

  // `blockSize`: the settings'; a database built with another is refused. `cacheFolder` (the
  // player's data folder; none when empty) keeps a binary copy of the database's levels that
  // later starts read instead of the JSON (LevelDatabaseCache).
  static engine::Result<void> Load(const std::filesystem::path& folder, float blockSize,
                                   LevelsBricksDatabase& database, LevelsContentDatabase& content,
                                   const std::filesystem::path& cacheFolder = {});
};

}  // namespace salvo
