// The catalogue build as the tool runs it, on a copy of the shipped level folder: what it
// writes, that a bad layout writes nothing, and that a seed repeats a build byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "content/Configs.h"
#include "content/LevelCatalogueLoader.h"
#include "content/LevelContentFile.h"
#include "content/LevelDatabaseFile.h"
#include "content/LevelGeneratorSchedule.h"
#include "content/LevelLayoutFile.h"
#include "tools/catalogue/CatalogueFixtures.h"
#include "model/FieldGeometry.h"
#include "scenes/BrickTemplates.h"
#include "scenes/FieldLayoutPlacer.h"
#include "scenes/ObstacleTemplates.h"

namespace salvo {
namespace {

namespace fs = std::filesystem;
using testing::FakePlacer;
using testing::FakeTemplates;
using testing::LevelFolder;
using testing::ReadBytes;
using testing::Snapshot;
using testing::WriteText;

// Shared set-up for the catalogue tests, and the base of both parameterised fixtures below.
// GoogleTest makes a new instance for each test, so no build object carries state from one test to
// the next.
class CatalogueBuildTest : public ::testing::Test {
 protected:
  // Sets only the folder and the thumbnail switch; block size and seed keep their defaults. A test
  // that needs others changes the returned copy before it builds.
  CatalogueBuild::Options OptionsFor(const LevelFolder& folder, bool thumbnails = false) const {
    CatalogueBuild::Options options;
    options.levelsFolder = folder.path();
    options.thumbnails = thumbnails;
    return options;
  }

  // The order of these members matters: `build` is constructed from `engine` and `placer`, so both
  // must be declared before it, and they are then destroyed after it.
  engine::Engine engine;
  FakePlacer placer;
  CatalogueBuild build{engine, FakeTemplates(placer)};
};

// Reads both written files back through their loaders, so the test covers what reached the disk
// and not just what the build held in memory.
TEST_F(CatalogueBuildTest, WritesEveryLevelAndOneContentEntryPerLevel) {
  LevelFolder folder("full");
  ASSERT_TRUE(build.Run(OptionsFor(folder)).Ok());

  LevelsBricksDatabase database;
  ASSERT_TRUE(LevelDatabaseFile::Load(folder.path() / "levels_db.json",
                                      OptionsFor(folder).blockSize, database)
                  .Ok());
  LevelsContentDatabase content;
  ASSERT_TRUE(LevelContentFile::Load(folder.path() / "content.json", content).Ok());

  // The number of hand-made levels is taken from the folder, so adding a shipped layout does not
  // break the counts below.
  std::vector<fs::path> layouts;
  ASSERT_TRUE(LevelLayoutFile::ListLayouts(folder.path() / "layouts", layouts).Ok());
  const int handMade = static_cast<int>(layouts.size());
  const int total = handMade + CatalogueBuild::GENERATED_LEVELS;
  // Fatal, like the count check on the content below, because the loop indexes both lists up to
  // `total` and a shorter list would be read past its end.
  ASSERT_EQ(static_cast<int>(database.Levels().size()), total);
  std::vector<size_t> generatedSizes;
  ASSERT_EQ(content.LevelsCount(), total);
  for (int i = 0; i < total; ++i) {
    const auto& level = database.Levels()[static_cast<size_t>(i)];
    const LevelConst& entry = content.LevelsConst()[static_cast<size_t>(i)];
    // Ids start at 1 and have no gaps, so index 0 must hold level 1 in both files; this is what
    // ties a content entry to its level.
    EXPECT_EQ(level.levelId, i + 1);
    EXPECT_EQ(entry.Id, i + 1);
    EXPECT_EQ(entry.Image, CatalogueBuild::ImageName(i + 1));
    EXPECT_FALSE(entry.BackgroundImage.empty()) << "level " << i + 1;
    // Hand-made levels come first, so with 30 layouts index 30, which is level 31, would be the
    // first generated one.
    if (i >= handMade) {
      EXPECT_FALSE(level.dynamicObjects) << "generated level " << i + 1;
      // A chain is shorter than its drawn count only when the field is full.
      EXPECT_FALSE(level.bricks.empty()) << "generated level " << i + 1;
      EXPECT_LT(level.bricks.size(), 80u) << "generated level " << i + 1;
      generatedSizes.push_back(level.bricks.size());
    }
  }
  // Generated levels have the size they are drawn with (50 to 79) nearly always.
  ASSERT_EQ(generatedSizes.size(), static_cast<size_t>(CatalogueBuild::GENERATED_LEVELS));
  std::sort(generatedSizes.begin(), generatedSizes.end());
  // After sorting, the middle element is the median (the upper of the two middle ones for an even
  // count), so a few chains cut short by a full field do not fail the test.
  EXPECT_GE(generatedSizes[generatedSizes.size() / 2], 50u) << "median size";
  const auto atLeast50 =
      std::count_if(generatedSizes.begin(), generatedSizes.end(), [](size_t n) { return n >= 50; });
  // Multiplied out to stay in whole numbers: of 100 levels, 75 pass with 300 >= 300 and 74 fail
  // with 296 < 300.
  EXPECT_GE(atLeast50 * 4, CatalogueBuild::GENERATED_LEVELS * 3) << "three in four of 50 or more";
  // Neighbouring levels show different backgrounds; some levels name their videos.
  EXPECT_NE(content.LevelsConst()[0].BackgroundImage, content.LevelsConst()[1].BackgroundImage);
  int withVideo = 0;
  for (const LevelConst& entry : content.LevelsConst())
    withVideo += entry.WinVideoClip.empty() ? 0 : 1;
  EXPECT_GT(withVideo, 0);
  EXPECT_LT(withVideo, 20);

  // The switched levels find their alternatives.
  EXPECT_TRUE(database.GetLevelVariant(1, 2));
  EXPECT_TRUE(database.GetLevelVariant(36, 1));
}

// The database says which block size its positions were captured at; the game, whose
// settings have another, refuses it at start with the file and the field.
TEST_F(CatalogueBuildTest, TheDatabaseKeepsItsBlockSizeAndAnotherFieldRefusesIt) {
  LevelFolder folder("block");
  CatalogueBuild::Options options = OptionsFor(folder);
  // Deliberately not the block size of the game's settings, so the same file can be loaded
  // successfully with one value and refused with the other.
  options.blockSize = 0.3f;
  auto built = build.Run(options);
  ASSERT_TRUE(built.Ok()) << built.Error().ToString();
  const fs::path file = folder.path() / "levels_db.json";

  LevelsBricksDatabase database;
  // Loading with the matching size has to succeed first; it shows that the file itself is sound,
  // so the refusal further down can only come from the block size.
  ASSERT_TRUE(LevelDatabaseFile::Load(file, 0.3f, database).Ok());
  // The bricks were placed on the grid of that block size.
  const BrickInStorage& brick = database.Levels()[0].bricks[0];
  // ColumnOf gives a fractional column for a position between cells, so a brick on the 0.3 grid
  // must come out within a thousandth of a whole number.
  const FieldGeometry grid(0.3f);
  EXPECT_NEAR(grid.ColumnOf(brick.position.x), std::round(grid.ColumnOf(brick.position.x)), 1e-3f);

  LevelsContentDatabase content;
  // Goes through the loader with the block size from Configs, and expects the error to carry the
  // file, the place inside it and the name of the setting that disagrees.
  auto error = LevelCatalogueLoader::Load(folder.path(), Configs().BlockSize(), database, content);
  ASSERT_FALSE(error.Ok());
  EXPECT_EQ(error.Error().file, file.string());
  EXPECT_EQ(error.Error().place, "/blockSize");
  EXPECT_NE(error.Error().message.find("_blockSize"), std::string::npos)
      << error.Error().ToString();
  // The message names the field, never the values.
  EXPECT_EQ(error.Error().ToString().find("0.3"), std::string::npos) << error.Error().ToString();
  EXPECT_EQ(error.Error().ToString().find("0.432"), std::string::npos) << error.Error().ToString();
}

// The layout is built so that file order and placing order differ: the brick listed last in the
// file must be stored first.
TEST_F(CatalogueBuildTest, StoresBricksInPlacingOrderWithTheirWorldValues) {
  LevelFolder folder("order");
  // Rows are numbered from 0 downwards. The 3 lies in row 3, the lowest, so it leads the band
  // below ten; the 5 in row 1 follows, then the 5 in row 0. The 12 shares row 0 but belongs to the
  // next band, so it comes last.
  WriteText(folder.path() / "layouts" / "level_001.json", R"({
    "rows": ["5 . 12 . . . . . . . .", ". . . . . . . . . . 5"],
    "bricks": [{"kind": "moving", "col": 4, "row": 3, "number": 3, "path": [[4, 3], [8, 3]],
                "speed": 2, "freeze": "y"}],
    "obstacles": [{"kind": "small_mill", "col": 5.5, "row": 6, "speed": 40, "right": false}]
  })");
  // Build hands back the catalogue in memory, so the stored order can be checked without loading a
  // file.
  CatalogueBuild::Catalogue catalogue;
  ASSERT_TRUE(build.Build(OptionsFor(folder), catalogue).Ok());
  const LevelBricksInStorage& level = *catalogue.database.GetLevel(1);
  // Three bricks come from the rows and one from the "bricks" list. Fatal, because the checks
  // below index up to 3.
  ASSERT_EQ(level.bricks.size(), 4u);
  // Band of ten first (3, 5, 5 before 12), then bottom row first, then right to left.
  const FieldGeometry grid(0.432f);
  EXPECT_EQ(level.bricks[0].toughness, 3);
  EXPECT_EQ(level.bricks[0].brickType, EBrickType::MOVING);
  // Fatal, because the next line dereferences the optional waypoints; the same holds for the
  // dynamic objects further down.
  ASSERT_TRUE(level.bricks[0].waypoints);
  EXPECT_EQ(level.bricks[0].waypoints->size(), 2u);
  EXPECT_FLOAT_EQ(level.bricks[0].moveSpeed, 2.0f);
  EXPECT_TRUE(level.bricks[0].freezeY);
  EXPECT_FLOAT_EQ(level.bricks[1].position.x, grid.CellCentre(10, 1).x);
  EXPECT_FLOAT_EQ(level.bricks[2].position.x, grid.CellCentre(0, 0).x);
  EXPECT_EQ(level.bricks[3].toughness, 12);
  ASSERT_TRUE(level.dynamicObjects);
  ASSERT_EQ(level.dynamicObjects->size(), 1u);
  EXPECT_EQ((*level.dynamicObjects)[0].dynamicType, EDynamicType::SMALL_MILL);
  EXPECT_FALSE((*level.dynamicObjects)[0].right);
}

// One broken layout. `name` serves both as the name of the temporary folder and as the suffix of
// the test's name, so it must be unique in its suite and hold only letters, digits and
// underscores.
struct BadLayout {
  const char* name;
  const char* text;
  const char* place;  // must appear in the message
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the struct as raw bytes, so it has to stay in the namespace of BadLayout.
void PrintTo(const BadLayout& c, std::ostream* os) {
  *os << c.name;
}

class CatalogueBadLayoutTest : public CatalogueBuildTest,
                               public ::testing::WithParamInterface<BadLayout> {};

// Checks that a failed build is all or nothing: the results of an earlier good build must survive
// it unchanged.
TEST_P(CatalogueBadLayoutTest, StopsTheBuildNamingTheFileAndLeavesEveryFileAsItWas) {
  LevelFolder folder(GetParam().name);
  // A good build first, so there are old files (and thumbnails) to keep.
  ASSERT_TRUE(build.Run(OptionsFor(folder, true)).Ok());
  // Maps each file's path relative to the folder to its bytes, so comparing two snapshots catches
  // changed, missing and left-over files alike.
  const auto before = Snapshot(folder.path());
  // Without these old files the comparison at the end could pass with nothing there to protect.
  ASSERT_TRUE(before.count("levels_db.json"));
  ASSERT_TRUE(before.count("thumbs/level_001.png"));

  // Written after the snapshot, so this one file may differ; it is erased from both sides before
  // they are compared.
  WriteText(folder.path() / "layouts" / "level_007.json", GetParam().text);
  auto error = build.Run(OptionsFor(folder, true));
  ASSERT_FALSE(error.Ok());
  const std::string message = error.Error().ToString();
  EXPECT_NE(message.find("level_007.json"), std::string::npos) << message;
  EXPECT_NE(message.find(GetParam().place), std::string::npos) << message;

  auto after = Snapshot(folder.path());
  after.erase("layouts/level_007.json");
  auto expected = before;
  expected.erase("layouts/level_007.json");
  EXPECT_EQ(after, expected);
}

// The first text is not valid JSON, so its error can only point to a line; the others parse, and
// their errors give a path whose indices start at 0. A row has eleven cells, columns 0 to 10,
// which makes column 11 the first one off the right edge.
INSTANTIATE_TEST_SUITE_P(
    Layouts, CatalogueBadLayoutTest,
    ::testing::Values(BadLayout{"not_json", "{ \"rows\": [ \"5 5\" ", "line"},
                      BadLayout{"unknown_brick", R"({"bricks": [{"kind": "lava", "col": 1, "row": 1,
                  "number": 3}]})",
                                "/bricks/0/kind"},
                      BadLayout{"unknown_obstacle", R"({"rows": ["5 . . . . . . . . . ."],
                  "obstacles": [{"kind": "windmill", "col": 3, "row": 4}]})",
                                "/obstacles/0/kind"},
                      BadLayout{"off_grid", R"({"bricks": [{"kind": "default", "col": 11, "row": 2,
                  "number": 3}]})",
                                "/bricks/0/col"},
                      BadLayout{"below_grid",
                                R"({"bricks": [{"kind": "default", "col": 2, "row": 16,
                  "number": 3}]})",
                                "/bricks/0/row"}),
    [](const auto& param) { return std::string(param.param.name); });

// Every designer file the tool reads, with a number beyond a double or a value no level can be
// played with: the tool stops with the file and the place (never an abort) and writes nothing.
struct BadFile {
  // Names the temporary folder and the test, under the same limits as the name of a BadLayout.
  const char* name;
  const char* file;  // relative to the level folder
  const char* text;
  const char* place;  // must appear in the message
};

void PrintTo(const BadFile& c, std::ostream* os) {
  *os << c.name;
}

// Kept apart from the bad-layout fixture because its parameter also says which file of the level
// folder to replace.
class CatalogueBadFileTest : public CatalogueBuildTest,
                             public ::testing::WithParamInterface<BadFile> {};

// No good build runs first here, so any output found afterwards was written by the failed one.
// Thumbnails are switched on, since otherwise a missing "thumbs" folder would prove nothing.
TEST_P(CatalogueBadFileTest, StopsTheBuildNamingTheFileAndPlaceAndWritesNothing) {
  LevelFolder folder(GetParam().name);
  WriteText(folder.path() / GetParam().file, GetParam().text);
  auto error = build.Run(OptionsFor(folder, true));
  ASSERT_FALSE(error.Ok());
  const std::string message = error.Error().ToString();
  EXPECT_NE(message.find(GetParam().file), std::string::npos) << message;
  EXPECT_NE(message.find(GetParam().place), std::string::npos) << message;
  EXPECT_FALSE(fs::exists(folder.path() / "levels_db.json"));
  EXPECT_FALSE(fs::exists(folder.path() / "content.json"));
  EXPECT_FALSE(fs::exists(folder.path() / "thumbs"));
}

// 1e400 is beyond the largest double, about 1.8e308, so parsing itself fails and the place is a
// line and column counted from 1: in the "variants_overflow" text the number's first digit is
// character 25. 1e38 does fit a double, so it parses and is refused afterwards by the value's
// path, with indices from 0. In "difficulty_ramp_order" each entry is fine alone, but level 40
// follows level 50, so the second entry, index 1, is named.
INSTANTIATE_TEST_SUITE_P(
    Files, CatalogueBadFileTest,
    ::testing::Values(
        BadFile{
            "layout_overflow", "layouts/level_007.json",
            "{\"obstacles\": [{\"kind\": \"mill\", \"col\": 3, \"row\": 4,\n \"speed\": 1e400}]}",
            "line 2, column 11"},
        BadFile{"variant_layout_overflow", "layouts/level_001_v1.json",
                "{\"rows\": [\"5 . . . . . . . . . .\"],\n\"bricks\": [{\"kind\": \"default\", "
                "\"col\": 3, \"row\": 4, \"number\": 1e400}]}",
                "line 2, column"},
        BadFile{"variants_overflow", "variants.json", "{\"variants\": [{\"level\": 1e400}]}",
                "line 1, column 25"},
        BadFile{"random_field_overflow", "random_field.json", "{\"rows\": [], \"note\": 1e400}",
                "line 1, column 22"},
        BadFile{"plan_overflow", "content_plan.json", "{\"backgrounds\": [1e400]}",
                "line 1, column 18"},
        BadFile{"obstacle_speed", "layouts/level_007.json",
                R"({"rows": ["5 . . . . . . . . . ."],
                    "obstacles": [{"kind": "mill", "col": 3, "row": 4, "speed": 1e38}]})",
                "/obstacles/0/speed"},
        BadFile{"obstacle_speed_negative", "layouts/level_007.json",
                R"({"rows": ["5 . . . . . . . . . ."],
                    "obstacles": [{"kind": "mill", "col": 3, "row": 4, "speed": -1e38}]})",
                "/obstacles/0/speed"},
        BadFile{"moving_speed", "layouts/level_007.json",
                R"({"bricks": [{"kind": "moving", "col": 1, "row": 1, "number": 2,
                    "path": [[1, 1], [9, 1]], "speed": 1e38}]})",
                "/bricks/0/speed"},
        BadFile{"random_field_number", "random_field.json",
                R"({"rows": ["20 20 20 20 20 20 20 20 20 20 0"]})", "/rows/0 column 10"},
        BadFile{
            "variant_level", "variants.json",
            R"({"variants": [{"level": 100000, "variant": 1, "layout": "layouts/level_001_v1.json"}]})",
            "/variants/0/level"},
        BadFile{"difficulty_overflow", "difficulty.json", "{\"ramp\": [{\"level\": 1e400}]}",
                "line 1, column"},
        BadFile{"difficulty_ramp_order", "difficulty.json",
                R"({"ramp": [{"level": 50, "load": 10}, {"level": 40, "load": 10}]})",
                "/ramp/1/level"},
        BadFile{"plan_video_level", "content_plan.json",
                R"({"backgrounds": ["bg_sea"], "videos": [{"level": -1}]})", "/videos/0/level"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CatalogueBuildTest, AKindWithoutATemplateStopsTheBuild) {
  LevelFolder folder("no_template");
  // Works on its own copy of the templates, and therefore needs its own CatalogueBuild below; the
  // fixture's `build` keeps the full set.
  CatalogueTemplates templates = FakeTemplates(placer);
  std::erase_if(templates.brickTypes, [](const BrickType& row) {
    return row.brickType == EBrickType::EXPLOSION_CIRCLE_R1;
  });
  // "c4" is a cell of the kind whose template was just removed. It stands in the second cell of
  // the first row, which the message counts from 0 as column 1, row 0.
  WriteText(folder.path() / "layouts" / "level_003.json",
            R"({"rows": [". c4 . . . . . . . . ."]})");
  auto error = CatalogueBuild(engine, templates).Run(OptionsFor(folder));
  ASSERT_FALSE(error.Ok());
  EXPECT_NE(error.Error().ToString().find("level_003.json: column 1, row 0"), std::string::npos)
      << error.Error().ToString();
  EXPECT_FALSE(fs::exists(folder.path() / "levels_db.json"));
  EXPECT_FALSE(fs::exists(folder.path() / "content.json"));
}

// A template whose copy carries no brick part would silently drop bricks from the level.
class LosingPlacer : public FakePlacer {
 public:
  // Still adds a child object for a spinner, so the scene looks populated, but nothing on that
  // object can be captured as a brick. Every other kind goes through the normal fake placer.
  void PlaceBrick(engine::GameObject& root, const LayoutBrick& piece) const override {
    if (piece.kind == EBrickType::SPINNER)
      root.scene().CreateObject("spinner without a brick", &root.transform());
    else
      FakePlacer::PlaceBrick(root, piece);
  }
};

// The row holds a spinner and a plain brick, so the level is not empty after the loss. The build
// has to notice that one piece is missing, not merely that nothing was captured.
TEST_F(CatalogueBuildTest, APieceLostInCaptureStopsTheBuild) {
  LevelFolder folder("lost");
  WriteText(folder.path() / "layouts" / "level_002.json",
            R"({"rows": [". s4 5 . . . . . . . ."]})");
  // The templates are made from this placer, so it is a named local that outlives the build
  // expression below.
  LosingPlacer losing;
  auto error = CatalogueBuild(engine, FakeTemplates(losing)).Run(OptionsFor(folder));
  ASSERT_FALSE(error.Ok());
  EXPECT_NE(error.Error().ToString().find("level_002.json"), std::string::npos)
      << error.Error().ToString();
  EXPECT_FALSE(fs::exists(folder.path() / "levels_db.json"));
}

TEST_F(CatalogueBuildTest, TheSameSeedWritesTheSameBytesAndAnotherSeedOtherLevels) {
  LevelFolder folder("seed");
  CatalogueBuild::Options options = OptionsFor(folder, true);
  options.seed = 77;
  ASSERT_TRUE(build.Run(options).Ok());
  const auto first = Snapshot(folder.path());
  // Runs in the same folder over the first run's results, so it also shows that files already
  // written do not influence the next build.
  ASSERT_TRUE(build.Run(options).Ok());
  // Compares the whole folder, thumbnails included, and not only the database.
  EXPECT_EQ(Snapshot(folder.path()), first);

  options.seed = 78;
  ASSERT_TRUE(build.Run(options).Ok());
  // The database as a whole must change with the seed; the picture of a hand-made level, checked
  // next, must not.
  EXPECT_NE(ReadBytes(folder.path() / "levels_db.json"), first.at("levels_db.json"));
  // Only the generated levels move: the hand-made ones are captured the same way.
  EXPECT_EQ(ReadBytes(folder.path() / "thumbs" / "level_001.png"),
            first.at("thumbs/level_001.png"));
}

// The schedule scales each generated level's numbers to the load it asks of that level; the
// bricks, their places and the order of their numbers stay the generator's, and the hand-made
// levels keep theirs. Without the schedule the chain's numbers run 1, 2, 3 ...
TEST_F(CatalogueBuildTest, TheDifficultyScheduleScalesOnlyTheGeneratedNumbers) {
  LevelFolder folder("difficulty");
  // Loaded before the file is removed below, because the targets at the end of the test are still
  // computed from it.
  LevelGeneratorSchedule schedule;
  ASSERT_TRUE(LevelGeneratorSchedule::Load(folder.path() / "difficulty.json", schedule).Ok());
  CatalogueBuild::Catalogue scheduled;
  ASSERT_TRUE(build.Build(OptionsFor(folder), scheduled).Ok());
  // The file's absence is what turns the schedule off. Folder, layouts and seed stay the same, so
  // any difference between the two catalogues comes from the schedule alone.
  fs::remove(folder.path() / "difficulty.json");
  CatalogueBuild::Catalogue plain;
  ASSERT_TRUE(build.Build(OptionsFor(folder), plain).Ok());

  // `a` holds the scheduled levels and `b` the plain ones; the equal sizes checked here let one
  // index serve both.
  const auto& a = scheduled.database.Levels();
  const auto& b = plain.database.Levels();
  ASSERT_EQ(a.size(), b.size());
  const int handMade = scheduled.handMade;
  for (int i = 0; i < handMade; ++i)
    EXPECT_EQ(a[static_cast<size_t>(i)], b[static_cast<size_t>(i)]) << "hand-made level " << i + 1;
  int harder = 0;
  for (size_t i = static_cast<size_t>(handMade); i < a.size(); ++i) {
    const auto& scaled = a[i].bricks;
    const auto& chain = b[i].bricks;
    ASSERT_EQ(scaled.size(), chain.size()) << "level " << i + 1;
    // Starts at 1, so the first brick's number is not checked. From there a brick's number equals
    // its index or is 15: the brick at index 7 holds 7 or 15. This confirms that the plain build
    // really is unscaled.
    for (size_t p = 1; p < chain.size(); ++p) {
      ASSERT_TRUE(chain[p].toughness == static_cast<int>(p) || chain[p].toughness == 15)
          << "level " << i + 1 << " brick " << p;
    }
    for (size_t p = 0; p < chain.size(); ++p) {
      // Compared exactly, without a tolerance, because scaling must leave the generator's
      // positions untouched.
      ASSERT_EQ(scaled[p].position, chain[p].position);
      // Only rising pairs are compared, and equality is allowed: a plain 4 and 5 may both become
      // 9, but not 9 and then 8. A drop, such as 15 followed by 8, is passed over.
      if (p > 0 && chain[p].toughness > chain[p - 1].toughness) {
        EXPECT_GE(scaled[p].toughness, scaled[p - 1].toughness) << "level " << i + 1;
      }
    }
    // The second argument counts generated levels from 0, so the first level after the hand-made
    // ones passes 0 while its level id goes on from theirs.
    const double target = schedule.TargetLoad(a[i].levelId, static_cast<int>(i) - handMade);
    // Brick numbers are whole, so the load cannot hit every target exactly; 3 percent either way
    // is accepted, for example 194 to 206 for a target of 200.
    EXPECT_NEAR(schedule.Load(a[i], OptionsFor(folder).blockSize), target, target * 0.03)
        << "level " << i + 1;
    // Counts the levels whose load rose compared with the plain build. At least one must, or the
    // schedule would never make a level harder.
    harder += schedule.Load(a[i], 0.432f) > schedule.Load(b[i], 0.432f) ? 1 : 0;
  }
  EXPECT_GT(harder, 0);
}

TEST_F(CatalogueBuildTest, TheContactSheetIsAPicture) {
  LevelFolder folder("sheet");
  CatalogueBuild::Catalogue catalogue;
  ASSERT_TRUE(build.Build(OptionsFor(folder), catalogue).Ok());
  // The layouts have to be in level order, with the first entry naming the full path of level 1's
  // file.
  EXPECT_EQ(catalogue.layouts.front().file, (folder.path() / "layouts/level_001.json").string());
  const fs::path sheet = folder.path() / "sheet.png";
  ASSERT_TRUE(CatalogueBuild::DrawSheet(catalogue, 0.432f, sheet).Ok());
  // A PNG file begins with one non-text byte followed by the letters "PNG", so the comparison
  // skips byte 0 and takes the next three.
  EXPECT_EQ(ReadBytes(sheet).substr(1, 3), "PNG");
}

}  // namespace
}  // namespace salvo

namespace salvo {
namespace {

// The tool places layouts with the field's real templates; what they capture must be exactly
// what the layout files say, as plain stand-ins capture it.
TEST(CatalogueWithFieldTemplates, CapturesTheShippedLayoutsExactlyAsTheFilesSay) {
  // Builds the same folder twice with the same options, first with the field's templates and then
  // with the fakes, so a difference between the results can only come from the templates.
  testing::LevelFolder folder("field");
  CatalogueBuild::Options options;
  options.levelsFolder = folder.path();
  options.thumbnails = false;

  engine::Engine engine;
  // Templates take the block size from the options, so pieces are made at the size the layouts are
  // placed with. They are declared after the engine whose graphics they use, and so are destroyed
  // before it.
  BrickTemplates bricks(engine.graphics, options.blockSize);
  ObstacleTemplates obstacles(engine.graphics, options.blockSize);
  FieldLayoutPlacer placer(bricks, obstacles);
  CatalogueBuild::Catalogue real;
  auto error =
      CatalogueBuild(engine, {&placer, bricks.Table(), obstacles.Table()}).Build(options, real);
  ASSERT_TRUE(error.Ok()) << error.Error().ToString();

  // The reference side: the same fake placer as in the tests above, with no field templates
  // involved.
  testing::FakePlacer fakePlacer;
  CatalogueBuild::Catalogue plain;
  ASSERT_TRUE(
      CatalogueBuild(engine, testing::FakeTemplates(fakePlacer)).Build(options, plain).Ok());

  // Fatal, because the loop below uses one index for both lists.
  ASSERT_EQ(real.database.Levels().size(), plain.database.Levels().size());
  for (size_t i = 0; i < real.database.Levels().size(); ++i)
    EXPECT_EQ(real.database.Levels()[i], plain.database.Levels()[i]) << "level " << i + 1;
  // Variants are kept apart from the main levels, so the loop above does not cover them.
  EXPECT_EQ(real.database.LevelsVariants(), plain.database.LevelsVariants());
  // The shipped layouts use moving bricks and obstacles, so both paths were exercised.
  bool moving = false, obstacle = false;
  for (const auto& level : real.database.Levels()) {
    // A moving brick counts only if its waypoints were captured too. Without one such brick and
    // one level with obstacles the comparison above could pass without touching those paths.
    obstacle = obstacle || level.dynamicObjects.has_value();
    for (const auto& brick : level.bricks)
      moving = moving || (brick.brickType == EBrickType::MOVING && brick.waypoints);
  }
  EXPECT_TRUE(moving);
  EXPECT_TRUE(obstacle);
}

// The shipped level database is what the build writes from the shipped designer files with the
// default seed: a change to the generator, the schedule or a layout that was not followed by a
// rebuild (and a commit of what it wrote) shows here.
TEST(CatalogueWithFieldTemplates, TheShippedDatabaseIsWhatTheBuildWrites) {
  // The rebuild happens in a temporary level folder, so the test compares against the shipped
  // files without overwriting them.
  testing::LevelFolder folder("shipped");
  // The seed is left at its default, because the shipped files can be reproduced only with the
  // seed they were built with.
  CatalogueBuild::Options options;
  options.levelsFolder = folder.path();
  options.thumbnails = false;

  engine::Engine engine;
  BrickTemplates bricks(engine.graphics, options.blockSize);
  ObstacleTemplates obstacles(engine.graphics, options.blockSize);
  FieldLayoutPlacer placer(bricks, obstacles);
  // Uses Run, not Build, because the comparison is between written files, byte for byte, including
  // their formatting.
  auto built = CatalogueBuild(engine, {&placer, bricks.Table(), obstacles.Table()}).Run(options);
  ASSERT_TRUE(built.Ok()) << built.Error().ToString();
  const std::filesystem::path shipped = std::filesystem::path(SALVO_ASSET_DIR) / "levels";
  // The comparison sits inside EXPECT_TRUE, so a failure prints the short message below and not
  // the contents of two whole files. Thumbnails are neither built nor compared here.
  for (const char* file : {"levels_db.json", "content.json"})
    EXPECT_TRUE(testing::ReadBytes(folder.path() / file) == testing::ReadBytes(shipped / file))
        << file << " differs from what salvo-catalogue writes: rebuild it and commit the result";
}

}  // namespace
}  // namespace salvo
