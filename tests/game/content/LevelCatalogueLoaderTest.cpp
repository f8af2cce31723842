// The level catalogue the game loads at start: a missing, corrupt or inconsistent database or
// content list is refused with the file and the place; the shipped pair loads and agrees with
// the layouts it was built from.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/Configs.h"
#include "content/LevelCatalogueLoader.h"
#include "content/LevelLayoutFile.h"
#include "engine/scene/Template.h"
#include "support/TempFolder.h"

namespace salvo {
namespace {

namespace fs = std::filesystem;

// The block size the databases of these tests are written with, the shipped settings' one.
constexpr float BLOCK_SIZE = 0.432f;

// Two levels whose ids run 1, 2 from the first place, and one variant that belongs to level 1.
// Each brick has its own mix of kind, place and toughness, so a record that lands under the wrong
// level can be told apart. The blockSize text must stay equal to BLOCK_SIZE, or Load refuses the
// pair.
const char* GOOD_DATABASE = R"({"format": 1, "blockSize": 0.432, "levels": [
  {"levelId": 1, "bricks": [{"brickType": "default", "position": [0, 0, 0],
                             "rotation": [0, 0, 0, 1], "toughness": 3}]},
  {"levelId": 2, "bricks": [{"brickType": "explosion_vertical", "position": [0.432, 0, 0],
                             "rotation": [0, 0, 0, 1], "toughness": 7}]}],
  "levelsVariants": [{"levelId": 1, "variant": 1, "bricks": [{"brickType": "default",
      "position": [0, 0.432, 0], "rotation": [0, 0, 0, 1], "toughness": 2}]}]})";
// One entry per level of GOOD_DATABASE, with the same ids in the same order; the loader compares
// the two lists. Only the second entry names a win clip, which shows that the member may be left
// out.
const char* GOOD_CONTENT = R"({"levels": [
  {"id": 1, "image": "level_001", "backgroundImage": "bg_dusk"},
  {"id": 2, "image": "level_002", "backgroundImage": "bg_aurora", "winVideoClip": "win_video_1"}]})";

// Starts each test from a pair that loads. A test then spoils one file, and the refusal can only
// come from that change.
class LevelCatalogueLoaderTest : public ::testing::Test {
 protected:
  // Runs before the body of the parameterised tests too, since their fixture derives from this
  // one. They replace or remove a file that already exists.
  void SetUp() override {
    Write("levels_db.json", GOOD_DATABASE);
    Write("content.json", GOOD_CONTENT);
  }

  void Write(const std::string& name, const std::string& text) { temp_.Write(name, text); }

  // A folder of its own per test, parameterised ones too, removed afterwards.
  testing::TempFolder temp_{"salvo-catalogue-loader"};
  // Must stay declared after temp_: members are initialised in the order of declaration, and this
  // one calls temp_.path().
  const fs::path& folder_ = temp_.path();
};

TEST_F(LevelCatalogueLoaderTest, AGoodPairLoadsAndKeepsTheTemplateTables) {
  LevelsBricksDatabase database;
  // Put in before the load, because Load fills the levels of a database that already has its
  // template table. The GetBrickByType check below fails if loading replaces the whole object.
  database.SetBrickTypes({{EBrickType::DEFAULT, engine::Template("brick", [](auto&) {})}});
  LevelsContentDatabase content;
  ASSERT_TRUE(LevelCatalogueLoader::Load(folder_, BLOCK_SIZE, database, content).Ok());
  ASSERT_EQ(database.Levels().size(), 2u);
  // Looked up by id and not by index: level 2 is the one with the explosion_vertical brick.
  EXPECT_EQ(database.GetLevel(2)->bricks[0].brickType, EBrickType::EXPLOSION_VERTICAL);
  EXPECT_TRUE(database.GetLevelVariant(1, 1));
  EXPECT_TRUE(database.GetBrickByType(EBrickType::DEFAULT));
  ASSERT_EQ(content.LevelsCount(), 2);
  // Index 1 is the entry with id 2, the one that names a clip.
  EXPECT_EQ(content.LevelsConst()[1].WinVideoClip, "win_video_1");
}

// One row of the table below. The name becomes part of the test's name, so gtest needs it to be
// unique and made of letters, digits and underscores.
struct Broken {
  const char* name;
  const char* file;  // which file is replaced
  const char* text;  // null: the file is removed
  // Looked for anywhere in the message, so a part of the text is enough: a JSON place, a few
  // words, or both.
  const char* expect;
};

// gtest finds this by the namespace of Broken and prints the case with it. Without it a failure
// would show the raw bytes of the struct.
void PrintTo(const Broken& c, std::ostream* os) {
  *os << c.name;
}

class LevelCatalogueBrokenTest : public LevelCatalogueLoaderTest,
                                 public ::testing::WithParamInterface<Broken> {};

TEST_P(LevelCatalogueBrokenTest, IsRefusedWithFileAndPlaceAndChangesNothing) {
  const Broken& broken = GetParam();
  if (broken.text)
    Write(broken.file, broken.text);
  else
    fs::remove(folder_ / broken.file);
  LevelsBricksDatabase database;
  // Level 9 is in none of the files, so any level taken from a file shows at once. In the content
  // cases the database file itself is good, and level 9 must still be the only one: nothing may be
  // stored until both files have passed.
  database.AddLevel(LevelBricksInStorage(9, {}));
  LevelsContentDatabase content;
  content.LevelsConst().push_back(LevelConst());

  auto error = LevelCatalogueLoader::Load(folder_, BLOCK_SIZE, database, content);
  ASSERT_FALSE(error.Ok());
  // Kept as one string, since the file, the place and the reason are all searched for in it and it
  // is printed when a search fails.
  const std::string message = error.Error().ToString();
  EXPECT_NE(message.find(broken.file), std::string::npos) << message;
  EXPECT_NE(message.find(broken.expect), std::string::npos) << message;
  ASSERT_EQ(database.Levels().size(), 1u);
  EXPECT_EQ(database.Levels()[0].levelId, 9);
  EXPECT_EQ(content.LevelsCount(), 1);
}

// Most rows spoil one file by itself. ContentShort and ContentIdsWrong are good JSON that
// disagrees with the database: one entry for two levels, and id 3 at index 1 where level 2 stands.
// The function at the end turns each row's name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Files, LevelCatalogueBrokenTest,
    ::testing::Values(
        Broken{"MissingDatabase", "levels_db.json", nullptr, "levels_db.json"},
        Broken{"MissingContent", "content.json", nullptr, "content.json"},
        Broken{"DatabaseNotJson", "levels_db.json",
               "{\"format\": 1, \"blockSize\": 0.432, \"levels\": [", "line"},
        Broken{"ContentNotJson", "content.json", "levels: none", "line"},
        Broken{"NoLevels", "levels_db.json", R"({"format": 1, "blockSize": 0.432, "levels": []})",
               "no levels"},
        // Built for another field: every brick would sit off the settings' grid.
        Broken{
            "BuiltWithAnotherBlockSize", "levels_db.json",
            R"({"format": 1, "blockSize": 0.3, "levels": [{"levelId": 1, "bricks": [{"brickType": "default",
                  "position": [0, 0, 0], "rotation": [0, 0, 0, 1], "toughness": 3}]}]})",
            "/blockSize: built with another block size than the settings' _blockSize"},
        Broken{"BlockSizeNotRecorded", "levels_db.json",
               R"({"format": 1, "levels": [{"levelId": 1, "bricks": [{"brickType": "default",
                  "position": [0, 0, 0], "rotation": [0, 0, 0, 1], "toughness": 3}]}]})",
               "/blockSize: missing"},
        Broken{"BlockSizeNotANumber", "levels_db.json",
               R"({"format": 1, "blockSize": "0.432", "levels": []})",
               "/blockSize: expected a number"},
        Broken{
            "LevelIdsOutOfOrder", "levels_db.json",
            R"({"format": 1, "blockSize": 0.432, "levels": [{"levelId": 2, "bricks": [{"brickType": "default",
                  "position": [0, 0, 0], "rotation": [0, 0, 0, 1], "toughness": 3}]}]})",
            "/levels/0/levelId"},
        Broken{
            "LevelWithoutBricks", "levels_db.json",
            R"({"format": 1, "blockSize": 0.432, "levels": [{"levelId": 1, "bricks": [{"brickType": "default",
                  "position": [0, 0, 0], "rotation": [0, 0, 0, 1], "toughness": 3}]},
                  {"levelId": 2, "bricks": []}]})",
            "/levels/1/bricks"},
        Broken{
            "VariantOfNoLevel", "levels_db.json",
            R"({"format": 1, "blockSize": 0.432, "levels": [{"levelId": 1, "bricks": [{"brickType": "default",
                  "position": [0, 0, 0], "rotation": [0, 0, 0, 1], "toughness": 3}]},
                  {"levelId": 2, "bricks": [{"brickType": "default",
                  "position": [0, 0, 0], "rotation": [0, 0, 0, 1], "toughness": 3}]}],
                  "levelsVariants": [{"levelId": 5, "variant": 1, "bricks": []}]})",
            "/levelsVariants/0/levelId"},
        Broken{"ContentShort", "content.json", R"({"levels": [{"id": 1}]})",
               "1 entries for 2 levels"},
        Broken{"ContentIdsWrong", "content.json", R"({"levels": [{"id": 1}, {"id": 3}]})",
               "/levels/1/id"}),
    [](const auto& param) { return std::string(param.param.name); });

// The files that ship: built from the layouts in the same folder, one content entry per level.
TEST(ShippedLevelCatalogue, LoadsAndCoversEveryLayoutAndTheGeneratedLevels) {
  LevelsBricksDatabase database;
  LevelsContentDatabase content;
  const fs::path folder = LevelCatalogueLoader::DefaultFolder();
  // The block size is taken from the shipped settings and not from BLOCK_SIZE, so changing the
  // settings without rebuilding the database fails here.
  engine::Result<Configs> settings = Configs::Load(Configs::DefaultSettingsPath());
  ASSERT_TRUE(settings.Ok()) << settings.Error().ToString();
  // Built with the shipped settings' block size.
  auto error = LevelCatalogueLoader::Load(folder, settings->BlockSize(), database, content);
  ASSERT_TRUE(error.Ok()) << error.Error().ToString();
  std::vector<fs::path> layouts;
  ASSERT_TRUE(LevelLayoutFile::ListLayouts(folder / "layouts", layouts).Ok());
  // The database holds one level per layout and a fixed 335 more. With 10 layouts it must have 345
  // levels, so a layout added without a rebuild breaks the equality.
  EXPECT_EQ(database.Levels().size(), layouts.size() + 335)
      << "levels_db.json is older than the layouts: run salvo-catalogue";
  // An entry gives only the bare image name; the folder and the .png ending are added here. EXPECT
  // lets one run list all the missing pictures.
  for (const LevelConst& entry : content.LevelsConst())
    EXPECT_TRUE(fs::exists(folder / "thumbs" / (entry.Image + ".png"))) << entry.Image;
}

}  // namespace
}  // namespace salvo
