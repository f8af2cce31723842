// The binary copy of the level database in the data folder: a later load reads it and gives
// the same records; a changed file, a damaged or foreign copy and a folder that cannot be
// written all give what the file says, and the file's own errors stay the file's.
#include "content/LevelDatabaseCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "content/LevelDatabaseFile.h"
#include "support/TempFolder.h"

namespace salvo::testing {
namespace {

namespace fs = std::filesystem;
constexpr float BLOCK_SIZE = 0.432f;

// Every kind of field the records have: turned, moving with a path and frozen axes, an obstacle
// list and none, a variant.
LevelsBricksDatabase Sample(int number) {
  LevelsBricksDatabase db;
  BrickInStorage moving(EBrickType::MOVING, {0, 0.864f, 0}, Quat(), number);
  moving.SetMovingValue({{-1.728f, 0.864f, 0}, {1.728f, 0.864f, 0}}, 1.5f, false, true, true);
  db.AddLevel(LevelBricksInStorage(
      1,
      {BrickInStorage(EBrickType::DEFAULT, {-2.16f, 3.024f, 0}, Quat::FromZDegrees(30), 5), moving},
      {DynamicInStorage(EDynamicType::SMALL_PHYSIC_SPINNER, 60, true, {0.216f, -0.432f, 0},
                        Quat::FromZDegrees(45))}));
  db.AddLevel(
      LevelBricksInStorage(2, {BrickInStorage(EBrickType::EXPLOSION_CIRCLE_R1, {}, {}, 3)}));
  db.AddLevelVariant(
      LevelVariantBricksInStorage(1, 2, {BrickInStorage(EBrickType::MILL, {}, {}, 1)}, {}));
  return db;
}

class LevelDatabaseCacheTest : public ::testing::Test {
 protected:
  TempFolder dir{"salvo-levelcache"};
  fs::path file = dir / "levels_db.json";
  fs::path data = dir / "data";
  fs::path copy = data / LevelDatabaseCache::FILE_NAME;

  void Save(int number) {
    ASSERT_TRUE(LevelDatabaseFile::Save(file, Sample(number), BLOCK_SIZE).Ok());
  }
  static std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void ExpectSame(const LevelsBricksDatabase& a, const LevelsBricksDatabase& b) {
    EXPECT_EQ(a.Levels(), b.Levels());
    EXPECT_EQ(a.LevelsVariants(), b.LevelsVariants());
  }
};

TEST_F(LevelDatabaseCacheTest, ALaterLoadReadsTheCopyAndGetsTheSameRecords) {
  Save(10);
  LevelsBricksDatabase first, second, plain;
  ASSERT_TRUE(LevelDatabaseCache::Load(file, BLOCK_SIZE, first, data).Ok());
  ASSERT_TRUE(fs::exists(copy));
  ASSERT_TRUE(LevelDatabaseFile::Load(file, BLOCK_SIZE, plain).Ok());
  ExpectSame(first, plain);
  // The copy alone answers: with the copy's records marked, the marks come back.
  const auto written = fs::last_write_time(copy);
  ASSERT_TRUE(LevelDatabaseCache::Load(file, BLOCK_SIZE, second, data).Ok());
  ExpectSame(second, plain);
  EXPECT_EQ(fs::last_write_time(copy), written) << "a hit does not write the copy again";
  EXPECT_FALSE(second.Levels()[1].dynamicObjects);
  // And it is the copy that answers: another file's copy put under this file's key is believed.
  const std::string bytes10 = Bytes(file);
  Save(11);
  LevelsBricksDatabase eleven;
  ASSERT_TRUE(LevelDatabaseCache::Load(file, BLOCK_SIZE, eleven, data).Ok());
  std::string foreign = Bytes(copy);
  const std::uint64_t key = LevelDatabaseCache::Key(bytes10, BLOCK_SIZE);
  foreign.replace(12, sizeof key, reinterpret_cast<const char*>(&key),
                  sizeof key);  // after magic, format
  std::ofstream(copy, std::ios::binary | std::ios::trunc) << foreign;
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes10;
  LevelsBricksDatabase believed;
  ASSERT_TRUE(LevelDatabaseCache::Load(file, BLOCK_SIZE, believed, data).Ok());
  EXPECT_EQ(believed.Levels()[0].bricks[1].toughness, 11);
  EXPECT_TRUE(second.Levels()[0].bricks[1].waypoints);
  EXPECT_FALSE(second.Levels()[0].bricks[0].waypoints);
}

TEST_F(LevelDatabaseCacheTest, AChangedFileOrADamagedCopyGivesWhatTheFileSays) {
  struct Case {
    const char* name;
    void (*spoil)(const fs::path& file, const fs::path& copy, int& number);
  };
  const Case cases[] = {
      {"the file changed", [](const fs::path&, const fs::path&, int& n) { n = 11; }},
      {"the copy cut short",
       [](const fs::path&, const fs::path& c, int&) { fs::resize_file(c, fs::file_size(c) - 7); }},
      {"one byte of the copy changed",
       [](const fs::path&, const fs::path& c, int&) {
         std::fstream f(c, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(static_cast<std::streamoff>(fs::file_size(c) - 20));
         f.put('\x5A');
       }},
      {"the copy is not one",
       [](const fs::path&, const fs::path& c, int&) { std::ofstream(c) << "{}"; }},
      {"the copy is empty", [](const fs::path&, const fs::path& c, int&) { std::ofstream{c}; }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Save(10);
    LevelsBricksDatabase db;
    ASSERT_TRUE(LevelDatabaseCache::Load(file, BLOCK_SIZE, db, data).Ok());
    int number = 10;
    test.spoil(file, copy, number);
    Save(number);
    LevelsBricksDatabase again, plain;
    ASSERT_TRUE(LevelDatabaseCache::Load(file, BLOCK_SIZE, again, data).Ok());
    ASSERT_TRUE(LevelDatabaseFile::Load(file, BLOCK_SIZE, plain).Ok());
    ExpectSame(again, plain);
    EXPECT_EQ(again.Levels()[0].bricks[1].toughness, number);
    // Made again: the next load hits it.
    LevelsBricksDatabase third;
    ASSERT_TRUE(LevelDatabaseCache::Load(file, BLOCK_SIZE, third, data).Ok());
    ExpectSame(third, plain);
  }
}

TEST_F(LevelDatabaseCacheTest, TheFilesOwnErrorsAndBlockSizeStayTheFiles) {
  Save(10);
  LevelsBricksDatabase db;
  ASSERT_TRUE(LevelDatabaseCache::Load(file, BLOCK_SIZE, db, data).Ok());
  // Another block size is refused as the file's reader refuses it, copy or not.
  LevelsBricksDatabase other, otherPlain;
  auto refused = LevelDatabaseCache::Load(file, 0.5f, other, data);
  auto refusedPlain = LevelDatabaseFile::Load(file, 0.5f, otherPlain);
  ASSERT_FALSE(refused.Ok());
  EXPECT_EQ(refused.Error().ToString(), refusedPlain.Error().ToString());
  EXPECT_TRUE(other.Levels().empty()) << "a refused load leaves the database as it was";
  // A broken file with a copy of the old one beside it: the file's error.
  std::ofstream(file) << R"({"format": 1, "blockSize": 0.432, "levels": [)";
  LevelsBricksDatabase broken, brokenPlain;
  auto error = LevelDatabaseCache::Load(file, BLOCK_SIZE, broken, data);
  auto plainError = LevelDatabaseFile::Load(file, BLOCK_SIZE, brokenPlain);
  ASSERT_FALSE(error.Ok());
  EXPECT_EQ(error.Error().ToString(), plainError.Error().ToString());
  // A missing file, the same.
  fs::remove(file);
  auto missing = LevelDatabaseCache::Load(file, BLOCK_SIZE, broken, data);
  ASSERT_FALSE(missing.Ok());
  EXPECT_EQ(missing.Error().ToString(),
            LevelDatabaseFile::Load(file, BLOCK_SIZE, brokenPlain).Error().ToString());
}

TEST_F(LevelDatabaseCacheTest, AFolderThatCannotHoldTheCopyOnlyCostsTheParse) {
  Save(10);
  std::ofstream(dir / "not-a-folder") << "x";
  LevelsBricksDatabase db, plain;
  ASSERT_TRUE(LevelDatabaseCache::Load(file, BLOCK_SIZE, db, dir / "not-a-folder" / "data").Ok());
  ASSERT_TRUE(LevelDatabaseFile::Load(file, BLOCK_SIZE, plain).Ok());
  ExpectSame(db, plain);
}

}  // namespace
}  // namespace salvo::testing
