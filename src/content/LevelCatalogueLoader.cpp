/*
 * Reads the level database and the content list of one folder into local copies, checks each and
 * then one against the other, and moves them into the caller's databases at the end. The first
 * failure returns at once with the file and the place inside it. The checks run on whatever the
 * cache call delivers, so levels from the binary copy pass the same rules as levels parsed from
 * JSON.
 */
#include "content/LevelCatalogueLoader.h"

#include <string>

#include "content/LevelContentFile.h"
#include "content/LevelDatabaseCache.h"
#include "content/LevelDatabaseFile.h"
#include "engine/platform/AssetFolder.h"

namespace salvo {

namespace {

constexpr const char* DATABASE_FILE = "levels_db.json";
constexpr const char* CONTENT_FILE = "content.json";

// Builds the place of an error from a zero-based index: At("levels", 2, "bricks") gives
// "/levels/2/bricks", and without a member it gives "/levels/2".
std::string At(const char* list, size_t index, const char* member = nullptr) {
  std::string place = std::string("/") + list + "/" + std::to_string(index);
  return member ? place + "/" + member : place;
}

}  // namespace

std::filesystem::path LevelCatalogueLoader::DefaultFolder() {
  return engine::AssetFolder::Path() / "levels";
}

engine::Result<void> LevelCatalogueLoader::Load(const std::filesystem::path& folder,
                                                float blockSize, LevelsBricksDatabase& database,
                                                LevelsContentDatabase& content,
                                                const std::filesystem::path& cacheFolder) {
  const std::string databaseFile = (folder / DATABASE_FILE).string();
  const std::string contentFile = (folder / CONTENT_FILE).string();
  // Read into copies so that a failure leaves the caller's databases untouched.
  LevelsBricksDatabase levels;
  if (auto read = LevelDatabaseCache::Load(databaseFile, blockSize, levels, cacheFolder);
      !read.Ok())
    return read;
  LevelsContentDatabase entries;
  if (auto read = LevelContentFile::Load(contentFile, entries); !read.Ok()) return read;

  const auto& stored = levels.Levels();
  if (stored.empty())
    return engine::Error{databaseFile, "/levels", "holds no levels: run the catalogue build"};
  for (size_t i = 0; i < stored.size(); ++i) {
    // Level i + 1 must sit at index i, which rules out gaps, duplicates and a wrong order in one
    // test. Ids 1, 3 fail at index 1 with "expected level 2 here".
    if (stored[i].levelId != static_cast<int>(i) + 1)
      return engine::Error{databaseFile, At("levels", i, "levelId"),
                           "expected level " + std::to_string(i + 1) + " here"};
    // A level without bricks would never finish placing them: the game would wait forever.
    if (stored[i].bricks.empty())
      return engine::Error{databaseFile, At("levels", i, "bricks"), "a level needs bricks"};
  }
  const auto& variants = levels.LevelsVariants();
  for (size_t i = 0; i < variants.size(); ++i) {
    // Variants may come in any order and several may share a level; the id only has to lie in 1 to
    // N, which the loop above has shown to be the ids present.
    if (variants[i].levelId < 1 || variants[i].levelId > static_cast<int>(stored.size()))
      return engine::Error{databaseFile, At("levelsVariants", i, "levelId"),
                           "not a level of the list (1 to " + std::to_string(stored.size()) + ")"};
    if (variants[i].bricks.empty())
      return engine::Error{databaseFile, At("levelsVariants", i, "bricks"), "a level needs bricks"};
  }

  const auto& list = entries.LevelsConst();
  if (list.size() != stored.size())
    return engine::Error{contentFile, "/levels",
                         std::to_string(list.size()) + " entries for " +
                             std::to_string(stored.size()) + " levels in " + DATABASE_FILE +
                             ": run the catalogue build"};
  // With equal sizes and the same numbering on both sides, entry i and level i now belong to the
  // same id.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].Id != static_cast<int>(i) + 1)
      return engine::Error{contentFile, At("levels", i, "id"),
                           "expected id " + std::to_string(i + 1) + " here"};

  // The template tables come from the scene, not from the files: keep the caller's.
  database.SetLevels(std::move(levels.Levels()),
                     std::vector<LevelVariantBricksInStorage>(variants.begin(), variants.end()));
  // No error return follows the SetLevels call above, so a failed load can't leave new levels
  // beside old content.
  content.LevelsConst() = std::move(entries.LevelsConst());
  content.RandomLevels() = std::move(entries.RandomLevels());
  return {};
}

}  // namespace salvo
