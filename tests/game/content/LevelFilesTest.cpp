/*
 * Writes, reads and damages the files that level data passes through: the level database, the
 * content list, the layouts and the variant table. Most tests put a text in a folder of their own,
 * load it, and compare either the records or the file, place and message of the error. A failed
 * load must leave the target as it was, and a failed save must leave the old file. One test
 * follows the whole path: a layout becomes a template, the controller turns that into database
 * records, and a second controller reads them back from the saved file. The last test reads the
 * shipped random field and variant table.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/AtomicFile.h"
#include "content/LevelContentFile.h"
#include "content/LevelDatabaseFile.h"
#include "content/LevelLayoutFile.h"
#include "content/LevelLayoutTemplate.h"
#include "game/content/ContentFixtures.h"
#include "model/FieldGeometry.h"

namespace salvo::testing {
namespace {

namespace fs = std::filesystem;

// The block size the databases of these tests are written with, the shipped settings' one.
constexpr float BLOCK_SIZE = 0.432f;

// gtest builds a new fixture object for each test, so making the folder in the constructor and
// removing it in the destructor keeps tests from seeing each other's files.
class LevelFilesTest : public ::testing::Test {
 protected:
  LevelFilesTest() {
    // mkdtemp writes the folder's final name over the six X characters, so it needs a buffer of
    // our own that can be changed.
    std::string pattern = (fs::temp_directory_path() / "salvo-levels-XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  ~LevelFilesTest() override {
    // The calls that take an error_code report failure through it instead of throwing, and a
    // destructor must not throw.
    std::error_code ec;
    // Gives the owner full rights again before the removal, since the contents of a folder without
    // write permission cannot be deleted.
    fs::permissions(dir, fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }

  // Replaces a file of the same name, which the case loops rely on. The name may hold folders, as
  // in layouts/level_001.json; they are made first.
  fs::path Write(const std::string& name, const std::string& text) {
    fs::path file = dir / name;
    fs::create_directories(file.parent_path());
    // The unnamed stream is closed at the end of this statement, so the whole text is in the file
    // before the path is returned.
    std::ofstream(file) << text;
    return file;
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Lists the folder itself and not what is below it. The order of a directory_iterator is not
  // specified, so the callers compare only when a single name is expected.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
      names.push_back(e.path().filename().string());
    return names;
  }

  fs::path dir;
};

// Holds optional parts both present and absent: one brick with a path and others without, one
// level with an obstacle list and one with none. Each call builds an equal database, so a test can
// compare against a fresh one after a failed load.
LevelsBricksDatabase SampleDatabase() {
  LevelsBricksDatabase db;
  BrickInStorage moving(EBrickType::MOVING, {0, 0.864f, 0}, Quat(), 10);
  moving.SetMovingValue({{-1.728f, 0.864f, 0}, {1.728f, 0.864f, 0}}, 1.5f, false, true, false);
  db.AddLevel(LevelBricksInStorage(
      1,
      {BrickInStorage(EBrickType::DEFAULT, {-2.16f, 3.024f, 0}, Quat::FromZDegrees(30), 5), moving},
      {DynamicInStorage(EDynamicType::SMALL_PHYSIC_SPINNER, 60, false, {0.216f, -0.432f, 0},
                        Quat())}));
  db.AddLevel(
      LevelBricksInStorage(2, {BrickInStorage(EBrickType::EXPLOSION_CIRCLE_R1, {}, {}, 3)}));
  db.AddLevelVariant(
      LevelVariantBricksInStorage(1, 2, {BrickInStorage(EBrickType::MILL, {}, {}, 1)}));
  return db;
}

// Equality of the loaded records proves the values; the checks on the text prove how they are
// written.
TEST_F(LevelFilesTest, DatabaseRoundTripKeepsEveryRecord) {
  LevelsBricksDatabase db = SampleDatabase();
  fs::path file = dir / "levels_db.json";
  ASSERT_TRUE(LevelDatabaseFile::Save(file, db, BLOCK_SIZE).Ok());
  const std::string text = Read(file);
  // The float nearest to -2.16 is about -2.16000009. The writer must give the shortest text that
  // reads back as that float, and not the digits of the widened double.
  EXPECT_NE(text.find("[-2.16,3.024,0.0]"), std::string::npos) << text;  // short, exact floats
  // The first and the last place of the word are the same only if it is not repeated.
  EXPECT_EQ(text.find("waypoints"), text.rfind("waypoints"));            // on the moving brick only

  LevelsBricksDatabase loaded;
  ASSERT_TRUE(LevelDatabaseFile::Load(file, BLOCK_SIZE, loaded).Ok());
  EXPECT_EQ(loaded.Levels(), db.Levels());
  EXPECT_EQ(loaded.LevelsVariants(), db.LevelsVariants());
  // A list or path that was not written must come back unset.
  EXPECT_FALSE(loaded.Levels()[1].dynamicObjects);
  EXPECT_FALSE(loaded.Levels()[0].bricks[0].waypoints);
}

TEST_F(LevelFilesTest, DatabaseErrorsNameTheFileAndThePlace) {
  // A complete, valid brick. The cases built from it change one thing each, so the error can have
  // only one cause.
  const std::string brick =
      R"({"brickType": "default", "position": [0, 0, 0], "rotation": [0, 0, 0, 1], "toughness": 5})";
  auto withBrick = [](const std::string& b) {
    return R"({"format": 1, "blockSize": 0.432, "levels": [{"levelId": 1, "bricks": [)" + b +
           "]}]}";
  };
  // Changes the first match only. "[0, 0, 0]" finds the position and not the rotation, which goes
  // on with a comma after its third zero. The searched text must occur in the brick, or
  // std::string::replace throws.
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string b = brick;
    b.replace(b.find(from), from.size(), to);
    return withBrick(b);
  };
  struct Case {
    std::string text;
    // A path of member names and indexes from 0 when the text is JSON; a line and column from 1
    // when it is not.
    std::string place;
    std::string message;
  };
  // In the first case the second line is a space, "levels": and [}, which puts the stray brace at
  // column 13. The misspelt "toughnes" also leaves toughness absent, and the unknown member is
  // what gets reported. Format 2 is refused at /format although blockSize is absent too. In the
  // last case level 1 has an empty brick list and the fault is still found in level 2: this reader
  // accepts a level without bricks, which the catalogue loader refuses.
  for (
      const Case& c : std::vector<Case>{
          {"{\"format\": 1, \"blockSize\": 0.432,\n \"levels\": [}", "line 2, column 13",
           "not valid JSON"},
          {"", "line 1, column 1", "not valid JSON"},
          {replace("5}", "\"5\"}"), "/levels/0/bricks/0/toughness", "expected a whole number"},
          {replace("5}", "0}"), "/levels/0/bricks/0/toughness", "must be from 1 to 9999"},
          {replace("\"default\"", "\"lava\""), "/levels/0/bricks/0/brickType",
           "unknown brick kind"},
          {replace("\"default\"", "0"), "/levels/0/bricks/0/brickType", "expected a text"},
          {replace("[0, 0, 0]", "[0, 0]"), "/levels/0/bricks/0/position", "expected [x, y, z]"},
          {replace("[0, 0, 0]", "[0, true, 0]"), "/levels/0/bricks/0/position/1",
           "expected a number"},
          {replace("\"position\": [0, 0, 0], ", ""), "/levels/0/bricks/0", "missing \"position\""},
          {replace("\"toughness\"", "\"toughnes\""), "/levels/0/bricks/0/toughnes",
           "unknown member"},
          {R"({"format": 2, "levels": []})", "/format", "unsupported format"},
          {R"({"format": 1, "blockSize": 0.432, "levels": {}})", "/levels", "expected a list"},
          {R"([1, 2])", "/", "expected an object"},
          {R"({"format": 1, "blockSize": 0.432, "levels": [], "levelsVariants": [{"levelId": 1, "bricks": []}]})",
           "/levelsVariants/0", "missing \"variant\""},
          {R"({"format": 1, "blockSize": 0.432, "levels": [{"levelId": 1, "bricks": [], "dynamicObjects": [{"dynamicType": "wheel"}]}]})",
           "/levels/0/dynamicObjects/0/dynamicType", "unknown obstacle kind"},
          // Each value of the wrong kind is refused where it stands, never read as another.
          {replace("[0, 0, 0]", R"({"x": 0, "y": 0, "z": 0})"), "/levels/0/bricks/0/position",
           "expected a list"},
          {replace("[0, 0, 0, 1]", R"({"x": 0, "y": 0, "z": 0, "w": 1})"),
           "/levels/0/bricks/0/rotation", "expected a list"},
          {replace("[0, 0, 0, 1]", "[true, 0, 0, 1]"), "/levels/0/bricks/0/rotation/0",
           "expected a number"},
          {replace("[0, 0, 0, 1]", "[0, true, 0, 1]"), "/levels/0/bricks/0/rotation/1",
           "expected a number"},
          {replace("[0, 0, 0, 1]", "[0, 0, true, 1]"), "/levels/0/bricks/0/rotation/2",
           "expected a number"},
          {replace("[0, 0, 0, 1]", "[0, 0, 0, \"1\"]"), "/levels/0/bricks/0/rotation/3",
           "expected a number"},
          {replace("[0, 0, 0, 1]", "[0, 0, 0, 0.5]"), "/levels/0/bricks/0/rotation",
           "unit quaternion"},
          {withBrick("[" + brick + "]"), "/levels/0/bricks/0", "expected an object"},
          {R"({"format": 1, "blockSize": 0.432, "levels": [{"levelId": 1, "bricks": [], "dynamicObjects": [["mill"]]}]})",
           "/levels/0/dynamicObjects/0", "expected an object"},
          {R"({"format": 1, "blockSize": 0.432, "levels": [{"levelId": 1, "bricks": [], "dynamicObjects": {"dynamicType": "mill"}}]})",
           "/levels/0/dynamicObjects", "expected a list"},
          {R"({"format": 1, "blockSize": 0.432, "levels": [{"levelId": 1, "bricks": [], "dynamicObjects": [{"dynamicType": "mill", "colour": 1}]}]})",
           "/levels/0/dynamicObjects/0/colour", "unknown member"},
          {R"({"format": 1, "blockSize": 0.432, "levels": [], "levelsVariants": {}})",
           "/levelsVariants", "expected a list"},
          {R"({"format": 1, "blockSize": 0.432, "levels": [], "extra": 1})", "/extra",
           "unknown member"},
          // A variant's number belongs to variants only.
          {R"({"format": 1, "blockSize": 0.432, "levels": [{"levelId": 1, "variant": 1, "bricks": []}]})",
           "/levels/0/variant", "unknown member"},
          // A fault in the second level names the second level.
          {R"({"format": 1, "blockSize": 0.432, "levels": [{"levelId": 1, "bricks": []}, {"levelId": 2, "bricks": [7]}]})",
           "/levels/1/bricks/0", "expected an object"},
      }) {
    fs::path file = Write("levels_db.json", c.text);
    // Filled beforehand, so that a load which clears or partly fills its target before failing is
    // noticed.
    LevelsBricksDatabase db = SampleDatabase();
    auto error = LevelDatabaseFile::Load(file, BLOCK_SIZE, db);
    ASSERT_FALSE(error.Ok()) << c.text;
    EXPECT_EQ(error.Error().file, file.string());
    // Compared whole, while the message is only searched for a part: the place is exact, the
    // wording may say more.
    EXPECT_EQ(error.Error().place, c.place) << error.Error().ToString();
    EXPECT_NE(error.Error().message.find(c.message), std::string::npos) << error.Error().ToString();
    // The printed form is the file, the place and the message, joined by a colon and a space.
    EXPECT_NE(error.Error().ToString().find(file.string() + ": " + c.place + ": "),
              std::string::npos);
    EXPECT_EQ(db.Levels(), SampleDatabase().Levels());  // a failed load changes nothing
  }

  // A unit rotation with all four parts in it loads: its length counts every part.
  {
    // Four squares of 0.25 add up to 1. If the length left out one part, the sum would be 0.75 and
    // the rotation would be refused. The negative part stands second, so reading it back as y also
    // checks the order.
    fs::path file = Write("levels_db.json", replace("[0, 0, 0, 1]", "[0.5, -0.5, 0.5, 0.5]"));
    LevelsBricksDatabase db;
    auto loaded = LevelDatabaseFile::Load(file, BLOCK_SIZE, db);
    ASSERT_TRUE(loaded.Ok()) << loaded.Error().ToString();
    EXPECT_FLOAT_EQ(db.Levels()[0].bricks[0].rotation.y, -0.5f);
  }

  LevelsBricksDatabase db;
  auto missing = LevelDatabaseFile::Load(dir / "absent.json", BLOCK_SIZE, db);
  ASSERT_FALSE(missing.Ok());
  EXPECT_EQ(missing.Error().file, (dir / "absent.json").string());
  EXPECT_NE(missing.Error().message.find("cannot open"), std::string::npos);
  // A path that exists but is a folder gets a message of its own. On Linux a folder can be opened
  // for reading and fails only when it is read.
  auto folder = LevelDatabaseFile::Load(dir, BLOCK_SIZE, db);
  ASSERT_FALSE(folder.Ok());
  EXPECT_NE(folder.Error().message.find("folder"), std::string::npos);
}

// Save makes a temporary file beside the target, and the target changes only with the final
// rename. Each step is made to fail in turn, and the old file must survive each time.
TEST_F(LevelFilesTest, AFailedWriteKeepsTheOldFile) {
  fs::path file = Write("levels_db.json", "old contents");
  // The file is not written again between rounds, so damage or a leftover from one step would also
  // show in the next.
  for (AtomicFile::FailAt step :
       {AtomicFile::FailAt::WRITE, AtomicFile::FailAt::SYNC, AtomicFile::FailAt::RENAME}) {
    auto error = LevelDatabaseFile::Save(file, SampleDatabase(), BLOCK_SIZE, step);
    ASSERT_FALSE(error.Ok());
    EXPECT_EQ(error.Error().file, file.string());
    EXPECT_EQ(Read(file), "old contents");
    EXPECT_EQ(Names(), std::vector<std::string>{"levels_db.json"});  // no temporary left
  }
  // Write does not make a missing parent folder; it reports an error.
  EXPECT_FALSE(AtomicFile::Write(dir / "missing" / "x.json", "text").Ok());

  // With no forced failure the same target is replaced, and again no temporary stays beside it.
  ASSERT_TRUE(AtomicFile::Write(file, "new contents").Ok());
  EXPECT_EQ(Read(file), "new contents");
  EXPECT_EQ(Names(), std::vector<std::string>{"levels_db.json"});
}

// The save cannot make its temporary file beside the old one: here because the temporary's
// name would be too long for the file system, which binds root too (a read-only folder would not).
TEST_F(LevelFilesTest, ASaveThatCannotMakeItsTemporaryKeepsTheOldFile) {
  // Common file systems allow 255 bytes in a name. The old file fits with 245, but its temporary,
  // 16 bytes longer, does not.
  const std::string name = std::string(240, 'c') + ".json";  // 245 bytes; the temporary 261
  fs::path file = Write(name, "old");
  // An empty list will do, since the save stops before any content matters. The content file's
  // writer is used here, so its error must name the target and not the temporary.
  auto error = LevelContentFile::Save(file, LevelsContentDatabase());
  ASSERT_FALSE(error.Ok());
  EXPECT_EQ(error.Error().file, file.string());
  EXPECT_NE(error.Error().message.find("cannot create a temporary file"), std::string::npos)
      << error.Error().ToString();
  EXPECT_EQ(Read(file), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{name});
}

TEST_F(LevelFilesTest, ContentListRoundTripAndErrors) {
  // The second entry has no id, background or clips, and the list still loads.
  fs::path file = Write("content.json", R"({
    // comments are allowed in hand-written files
    "levels": [
      {"id": 1, "image": "level_001", "backgroundImage": "bg_sea", "winVideoClip": "win_sea"},
      {"image": "level_002"}
    ],
    "randomLevels": []
  })");
  LevelsContentDatabase content;
  ASSERT_TRUE(LevelContentFile::Load(file, content).Ok());
  ASSERT_EQ(content.LevelsCount(), 2);
  EXPECT_EQ(content.LevelsConst()[0].WinVideoClip, "win_sea");
  // A text member that is left out reads as an empty string.
  EXPECT_EQ(content.LevelsConst()[1].LevelVideoClip, "");
  // Saved over its own source, so the second load sees only what the writer produced. The comment
  // in the hand-written text is not part of the records.
  ASSERT_TRUE(LevelContentFile::Save(file, content).Ok());
  LevelsContentDatabase again;
  ASSERT_TRUE(LevelContentFile::Load(file, again).Ok());
  EXPECT_EQ(again.LevelsConst(), content.LevelsConst());

  Write("content.json", R"({"levels": [{"id": 1, "picture": "x"}]})");
  auto error = LevelContentFile::Load(file, content);
  ASSERT_FALSE(error.Ok());
  EXPECT_EQ(error.Error().place, "/levels/0/picture");
  // The target still holds the two entries of the earlier load: the refused list has changed
  // nothing.
  EXPECT_EQ(content.LevelsCount(), 2);
}

// Each text row has 11 cells. The first line is row 0 at the top, and row numbers grow downwards.
// The block size places a cell at x = (col - 5) * 0.432 and y = (7 - row) * 0.432.
TEST_F(LevelFilesTest, LayoutRowsAndListsBecomeWorldPlacements) {
  fs::path file = Write("layouts/level_001.json", R"({
    "note": "sample",
    "rows": [
      "5  .  .  .  .  .  .  .  .  .  h12",
      ".  .  .  .  .  .  .  .  .  .  .",
      ".  v3 x4 c5 m6 s7 .  .  .  .  ."
    ],
    "bricks": [
      {"kind": "moving", "col": 5, "row": 15, "number": 9, "path": [[1, 15], [9.5, 15]],
       "speed": 1.5, "freeze": "y"},
      {"kind": "default", "col": 4, "row": 4, "number": 20, "rotation": 45}
    ],
    "obstacles": [{"kind": "small_mill", "col": 4.5, "row": 8, "speed": 60, "right": false}]
  })");
  LevelLayout layout;
  auto error = LevelLayoutFile::Load(file, 0.432f, layout);
  ASSERT_TRUE(error.Ok()) << error.Error().ToString();
  EXPECT_EQ(layout.note, "sample");
  // Seven bricks come from the rows, in reading order, and the two of the "bricks" list follow
  // them. The indexes used below depend on this order.
  ASSERT_EQ(layout.bricks.size(), 9u);
  const LayoutBrick& corner = layout.bricks[0];
  EXPECT_EQ(corner.kind, EBrickType::DEFAULT);
  // Column 0, row 0: (0 - 5) * 0.432 = -2.16 and (7 - 0) * 0.432 = 3.024.
  EXPECT_FLOAT_EQ(corner.position.x, -2.16f);
  EXPECT_FLOAT_EQ(corner.position.y, 3.024f);
  EXPECT_EQ(layout.bricks[1].kind, EBrickType::EXPLOSION_HORIZONTAL);
  // "h12" is the letter for the kind followed by the number; a cell with a number alone, such as
  // "5", is a default brick.
  EXPECT_EQ(layout.bricks[1].number, 12);
  EXPECT_FLOAT_EQ(layout.bricks[1].position.x, 2.16f);
  // The kinds of v, x, c, m and s, in the order of the third line. Their numbers there run from 3
  // to 7, hence i + 3 below.
  const std::vector<EBrickType> third{
      EBrickType::EXPLOSION_VERTICAL, EBrickType::EXPLOSION_HORIZONTAL_AND_VERTICAL,
      EBrickType::EXPLOSION_CIRCLE_R1, EBrickType::MILL, EBrickType::SPINNER};
  for (size_t i = 0; i < third.size(); ++i) {
    EXPECT_EQ(layout.bricks[2 + i].kind, third[i]);
    EXPECT_EQ(layout.bricks[2 + i].row, 2);
    EXPECT_EQ(layout.bricks[2 + i].number, static_cast<int>(i) + 3);
  }
  const LayoutBrick& moving = layout.bricks[7];
  EXPECT_EQ(moving.kind, EBrickType::MOVING);
  // Row 15 is the lowest one: (7 - 15) * 0.432 = -3.456.
  EXPECT_FLOAT_EQ(moving.position.y, -3.456f);
  ASSERT_EQ(moving.path.size(), 2u);
  // Waypoints may lie between columns: 9.5 - 5 gives 4.5 blocks to the right of the middle.
  EXPECT_FLOAT_EQ(moving.path[1].x, 4.5f * 0.432f);
  EXPECT_TRUE(moving.freezeY);
  EXPECT_FALSE(moving.freezeX);
  EXPECT_EQ(moving.speed, 1.5f);
  EXPECT_EQ(layout.bricks[8].rotation, 45.0f);
  ASSERT_EQ(layout.obstacles.size(), 1u);
  // Obstacles use the same conversion and may also stand between columns: 4.5 - 5 is half a block
  // to the left.
  EXPECT_FLOAT_EQ(layout.obstacles[0].position.x, -0.5f * 0.432f);
  EXPECT_FALSE(layout.obstacles[0].right);
}

TEST_F(LevelFilesTest, LayoutMistakesAreNamed) {
  // A valid line of 11 empty cells. Put before a bad line, it shows that the error gives the index
  // of the bad line.
  const std::string row = "\".  .  .  .  .  .  .  .  .  .  .\"";
  struct Case {
    std::string text;
    std::string place;
    std::string message;
  };
  // Rows, columns and list indexes count from 0, so /rows/1 column 3 is the fourth cell of the
  // second line. The limits 0 to 10 and 0 to 15 are those of a field of 11 columns and 16 rows. A
  // brick in the list may not take a cell that the rows have filled; the error then stands at the
  // list's brick.
  for (
      const Case& c : std::vector<Case>{
          {R"({"rows": [". . ."]})", "/rows/0", "11 cells, found 3"},
          {"{\"rows\": [" + row + ", \".  .  .  q9 .  .  .  .  .  .  .\"]}", "/rows/1 column 3",
           "unknown brick letter"},
          {"{\"rows\": [\"0 . . . . . . . . . .\"]}", "/rows/0 column 0", "from 1 to 9999"},
          {"{\"rows\": [\"h . . . . . . . . . .\"]}", "/rows/0 column 0",
           "a number with an optional kind letter"},
          {R"({"rows": ["4 . . . . . . . . . ."], "bricks": [{"kind": "default", "col": 0, "row": 0, "number": 3}]})",
           "/bricks/0", "column 0, row 0 already holds a brick"},
          {R"({"bricks": [{"kind": "default", "col": 11, "row": 0, "number": 3}]})",
           "/bricks/0/col", "0 to 10"},
          {R"({"bricks": [{"kind": "default", "col": 1, "row": 16, "number": 3}]})",
           "/bricks/0/row", "0 to 15"},
          {R"({"bricks": [{"kind": "default", "col": 1, "row": 1, "numbr": 3}]})",
           "/bricks/0/numbr", "unknown member"},
          {R"({"bricks": [{"kind": "lava", "col": 1, "row": 1, "number": 3}]})", "/bricks/0/kind",
           "unknown brick kind"},
          {R"({"bricks": [{"kind": "default", "col": 1, "row": 1, "number": 3, "path": [[1, 1]]}]})",
           "/bricks/0/path", "only a moving brick"},
          {R"({"bricks": [{"kind": "moving", "col": 1, "row": 1, "number": 3}]})", "/bricks/0",
           "missing \"path\""},
          {R"({"bricks": [{"kind": "moving", "col": 1, "row": 1, "number": 3, "path": []}]})",
           "/bricks/0/path", "at least one waypoint"},
          {R"({"bricks": [{"kind": "moving", "col": 1, "row": 1, "number": 3, "path": [[1]]}]})",
           "/bricks/0/path/0", "expected [col, row]"},
          {R"({"bricks": [{"kind": "moving", "col": 1, "row": 1, "number": 3, "path": [[1, 1]], "freeze": "w"}]})",
           "/bricks/0/freeze", "axes are x, y and z"},
          {R"({"obstacles": [{"kind": "mill", "col": 1}]})", "/obstacles/0", "missing \"row\""},
          {R"({"obstacles": [{"kind": "wheel", "col": 1, "row": 1}]})", "/obstacles/0/kind",
           "unknown obstacle kind"},
          // Values of the wrong kind are refused where they stand.
          {R"([{"rows": []}])", "/", "expected an object"},
          {R"({"rows": [], "colour": "red"})", "/colour", "unknown member"},
          {R"({"bricks": {"kind": "default", "col": 1, "row": 1, "number": 3}})", "/bricks",
           "expected a list"},
          {R"({"bricks": [{"kind": "moving", "col": 1, "row": 1, "number": 3, "path": [{"col": 1, "row": 2}]}]})",
           "/bricks/0/path/0", "expected a list"},
      }) {
    fs::path file = Write("layouts/level_007.json", c.text);
    LevelLayout layout;
    auto error = LevelLayoutFile::Load(file, 0.432f, layout);
    ASSERT_FALSE(error.Ok()) << c.text;
    EXPECT_EQ(error.Error().file, file.string());
    EXPECT_EQ(error.Error().place, c.place) << error.Error().ToString();
    EXPECT_NE(error.Error().message.find(c.message), std::string::npos) << error.Error().ToString();
  }
}

TEST_F(LevelFilesTest, LayoutListMustRunWithoutGaps) {
  // Only level_ and three or four digits name a layout: variants, notes, five digits and
  // names with a letter among the digits are other files.
  for (const char* name : {"level_001.json", "level_002.json", "level_0003.json",
                           "level_002_v1.json", "notes.txt", "level_00004.json", "level_0a4.json"})
    Write(std::string("layouts/") + name, "{}");
  std::vector<fs::path> files;
  // The files hold only "{}", so listing goes by the names and does not need a usable layout
  // inside.
  ASSERT_TRUE(LevelLayoutFile::ListLayouts(dir / "layouts", files).Ok());
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[1].filename(), "level_002.json");
  // Sorted by number and not by text: as text, level_0003 would come before level_001.
  EXPECT_EQ(files[2].filename(), "level_0003.json");

  // Now 1, 2, 3 and 5 exist, and the error must name the first number that is absent, 4.
  Write("layouts/level_005.json", "{}");
  auto error = LevelLayoutFile::ListLayouts(dir / "layouts", files);
  ASSERT_FALSE(error.Ok());
  EXPECT_NE(error.Error().message.find("layout 4 is missing"), std::string::npos)
      << error.Error().ToString();
}

TEST_F(LevelFilesTest, VariantTable) {
  fs::path file = Write("variants.json", R"({"variants": [
    {"level": 1, "variant": 1, "layout": "layouts/level_001_v1.json"},
    {"level": 24, "variant": 1, "layout": "layouts/level_024_v1.json"}]})");
  std::vector<LevelVariantRow> rows;
  // Neither layout file exists in this folder: reading the table checks how a path is written and
  // does not open it. Levels may be skipped too, here from 1 to 24.
  ASSERT_TRUE(LevelLayoutFile::LoadVariantTable(file, rows).Ok());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].level, 24);
  EXPECT_EQ(rows[1].layout, "layouts/level_024_v1.json");

  struct Case {
    std::string row;
    std::string place;
  };
  // Each table has one row with one fault. "layouts/../../secret.json" begins with the right
  // folder, has the right ending and uses only permitted characters, so the climb out of the
  // folder must be refused by itself. "layouts/.json" has no name before its ending.
  for (const Case& c : std::vector<Case>{
           {R"({"level": 1, "variant": 1, "layout": "../../etc/passwd"})", "/variants/0/layout"},
           {R"({"level": 1, "variant": 1, "layout": "/tmp/x.json"})", "/variants/0/layout"},
           {R"({"level": 1, "variant": 0, "layout": "layouts/a.json"})", "/variants/0/variant"},
           // Only .json files below layouts/, named with letters, digits, _ - and . alone.
           {R"({"level": 1, "variant": 1, "layout": "levels/level_001_v1.json"})",
            "/variants/0/layout"},
           {R"({"level": 1, "variant": 1, "layout": "layouts/level_001_v1.txt"})",
            "/variants/0/layout"},
           {R"({"level": 1, "variant": 1, "layout": "layouts/../../secret.json"})",
            "/variants/0/layout"},
           {R"({"level": 1, "variant": 1, "layout": "layouts/level 001_v1.json"})",
            "/variants/0/layout"},
           {R"({"level": 1, "variant": 1, "layout": "layouts/.json"})", "/variants/0/layout"},
           {R"({"level": 1, "variant": 1, "layout": "layouts/a.json", "note": "x"})",
            "/variants/0/note"},
       }) {
    Write("variants.json", "{\"variants\": [" + c.row + "]}");
    auto error = LevelLayoutFile::LoadVariantTable(file, rows);
    ASSERT_FALSE(error.Ok()) << c.row;
    EXPECT_EQ(error.Error().place, c.place);
  }
  // The pair of level and variant must be unique, even when the layouts differ. The second row is
  // the one reported.
  Write("variants.json", R"({"variants": [{"level": 1, "variant": 1, "layout": "layouts/a.json"},
                                          {"level": 1, "variant": 1, "layout": "layouts/b.json"}]})");
  auto duplicate = LevelLayoutFile::LoadVariantTable(file, rows);
  ASSERT_FALSE(duplicate.Ok());
  EXPECT_EQ(duplicate.Error().place, "/variants/1");
}

// Goes through each stage in turn, so a mismatch between what one stage writes and the next one
// reads shows here even if each stage passes its own tests.
TEST_F(LevelFilesTest, LayoutFileToPlayableLevelThroughTheDatabaseFile) {
  fs::path layoutFile = Write("layouts/level_001.json", R"({
    "rows": ["3 . . . . . . . . . 12"],
    "bricks": [{"kind": "moving", "col": 5, "row": 3, "number": 4, "path": [[2, 3], [8, 3]]}],
    "obstacles": [{"kind": "mill", "col": 5, "row": 6}]})");
  LevelLayout layout;
  ASSERT_TRUE(LevelLayoutFile::Load(layoutFile, 0.432f, layout).Ok());

  // The building side and the playing side have a fixture each. The only thing they share is the
  // saved file, so nothing can reach the game through memory.
  CatalogueFixture build;
  FakePlacer placer;
  build.prefabsDatabase.SetLevelPrefabs({LevelLayoutTemplate::Make("level_001", layout, placer)});
  // Emptied before the set-up calls, so that the levels saved below come from the layout and not
  // from what the fixture held.
  build.bricksDatabase.ClearLevels();
  build.controller.SetupVariantLevels();
  build.controller.SetupLevels();
  fs::path dbFile = dir / "levels_db.json";
  ASSERT_TRUE(LevelDatabaseFile::Save(dbFile, build.bricksDatabase, BLOCK_SIZE).Ok());

  CatalogueFixture game;
  ASSERT_TRUE(LevelDatabaseFile::Load(dbFile, BLOCK_SIZE, game.bricksDatabase).Ok());
  // By level id, which the template's name level_001 stands for.
  auto view = game.controller.GetLevelBricks(1);
  ASSERT_TRUE(view);
  ASSERT_EQ(view->bricks.size(), 3u);
  // Number band first (3 and 4 before 12), then bottom row first.
  EXPECT_EQ(view->bricks[0].toughness, 4);
  EXPECT_EQ(view->bricks[0].brickType, EBrickType::MOVING);
  ASSERT_TRUE(view->bricks[0].waypoints);
  EXPECT_EQ(view->bricks[0].waypoints->size(), 2u);
  // 3 and 4 share a band, so the row decides: 4 lies in row 3 and 3 in row 0, and the lower one on
  // the field comes first. 12 is in a later band and comes last, although it is in the top row.
  EXPECT_EQ(view->bricks[1].toughness, 3);
  EXPECT_EQ(view->bricks[2].toughness, 12);
  ASSERT_TRUE(view->dynamics);
  EXPECT_EQ((*view->dynamics)[0].dynamicObject->Name(), "obstacle1");
}

TEST_F(LevelFilesTest, ShippedRandomFieldAndVariantTableRead) {
  const fs::path levels = fs::path(SALVO_ASSET_DIR) / "levels";
  LevelLayout field;
  auto error = LevelLayoutFile::Load(levels / "random_field.json", 0.432f, field);
  ASSERT_TRUE(error.Ok()) << error.Error().ToString();
  // At least 13 full rows: with the 11 cells of a layout row that makes 143 bricks.
  EXPECT_GE(field.bricks.size(), static_cast<size_t>(13 * FieldGeometry::COLUMNS));
  // The random field may hold nothing but default bricks, without obstacles; a special kind added
  // to the file fails here.
  EXPECT_TRUE(field.obstacles.empty());
  for (const LayoutBrick& brick : field.bricks)
    EXPECT_EQ(brick.kind, EBrickType::DEFAULT);

  std::vector<LevelVariantRow> rows;
  // Checks only that the shipped table is accepted; the number of rows is left open, so variants
  // can be added without touching the test.
  error = LevelLayoutFile::LoadVariantTable(levels / "variants.json", rows);
  ASSERT_TRUE(error.Ok()) << error.Error().ToString();
}

}  // namespace
}  // namespace salvo::testing
