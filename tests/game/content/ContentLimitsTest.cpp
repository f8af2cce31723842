// Every loader of the game's and the catalogue's files against hostile or careless input: a
// number beyond a double, values out of the range a level can be played with, and messages that
// must name the file and the field but never repeat what was written there.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/Configs.h"
#include "content/LevelCatalogueLoader.h"
#include "content/LevelContentFile.h"
#include "content/LevelContentPlan.h"
#include "content/LevelDatabaseFile.h"
#include "content/LevelLayoutFile.h"
#include "dev/FieldMode.h"
#include "services/RemoteConfigService.h"
#include "support/TempFolder.h"
#include "util/TextPosition.h"

namespace salvo {
namespace {

namespace fs = std::filesystem;

// The block size the databases of these tests are written with, the shipped settings' one.
constexpr float BLOCK_SIZE = 0.432f;

// Reads one file the way a loader of the game or of the catalogue tool does; the error text as
// it would be printed, or nothing when the file loads.
using Loader = std::function<std::optional<std::string>(const fs::path& file)>;

// Turns a load result into the form the tests share: no value means the file loaded, and a value
// holds the message to inspect.
std::optional<std::string> Printed(const engine::Result<void>& loaded) {
  if (loaded.Ok()) return std::nullopt;
  return loaded.Error().ToString();
}

// Names level 1, the same id as the filler database in CATALOGUE, so the two good files agree with
// each other and a refusal comes from the file under test.
const char* GOOD_CONTENT = R"({"levels": [{"id": 1, "image": "level_001"}]})";
const char* GOOD_BRICK =
    R"({"brickType": "default", "position": [0, 0, 0], "rotation": [0, 0, 0, 1], "toughness": 3})";

// The database exists just for the call; the test cares about the message, not about what was
// loaded.
const Loader DATABASE = [](const fs::path& file) {
  LevelsBricksDatabase database;
  return Printed(LevelDatabaseFile::Load(file, BLOCK_SIZE, database));
};
// The game at start: levels_db.json and content.json of one folder; the one of the two that
// the case does not write is a good one (never written over an existing file).
const Loader CATALOGUE = [](const fs::path& file) {
  // The catalogue loader takes a folder, not a file, so the case's file matters through its name:
  // it must be levels_db.json or content.json to be read at all.
  const fs::path folder = file.parent_path();
  // The stream is a temporary, closed at the end of its statement, so the text is on disk before
  // the loader opens it. The check for an existing file also keeps this from overwriting the
  // shipped files when the test of shipped content passes their folder.
  if (!fs::exists(folder / "content.json"))
    std::ofstream(folder / "content.json", std::ios::binary) << GOOD_CONTENT;
  if (!fs::exists(folder / "levels_db.json"))
    std::ofstream(folder / "levels_db.json", std::ios::binary)
        << R"({"format": 1, "blockSize": 0.432, "levels": [{"levelId": 1, "bricks": [)"
        << GOOD_BRICK << "]}]}";
  LevelsBricksDatabase database;
  LevelsContentDatabase content;
  return Printed(LevelCatalogueLoader::Load(folder, BLOCK_SIZE, database, content));
};
const Loader CONTENT = [](const fs::path& file) {
  LevelsContentDatabase content;
  return Printed(LevelContentFile::Load(file, content));
};
const Loader LAYOUT = [](const fs::path& file) {
  // The layout is read for the same block size as the databases, 0.432.
  LevelLayout layout;
  return Printed(LevelLayoutFile::Load(file, 0.432f, layout));
};
const Loader VARIANTS = [](const fs::path& file) {
  std::vector<LevelVariantRow> rows;
  return Printed(LevelLayoutFile::LoadVariantTable(file, rows));
};
const Loader PLAN = [](const fs::path& file) {
  LevelContentPlan plan;
  return Printed(LevelContentPlan::Load(file, plan));
};
// The return type is spelled out because the two returns differ, std::nullopt and a string, and a
// lambda cannot deduce one type from both.
const Loader SETTINGS = [](const fs::path& file) -> std::optional<std::string> {
  Configs::Sources sources;
  sources.settings = file;
  engine::Result<Configs> loaded = Configs::Load(sources);
  if (loaded.Ok()) return std::nullopt;
  return loaded.Error().ToString();
};
// The developer's settings.local.json over the shipped settings.
const Loader LOCAL_SETTINGS = [](const fs::path& file) -> std::optional<std::string> {
  Configs::Sources sources;
  // The base is the real shipped file, so a case using this loader also relies on that file being
  // valid. The error must name the local file, which Refused checks through the path.
  sources.settings = Configs::DefaultSettingsPath();
  sources.localOverride = file;
  engine::Result<Configs> loaded = Configs::Load(sources);
  if (loaded.Ok()) return std::nullopt;
  return loaded.Error().ToString();
};
// Remote defaults: problems are reported, one line each, and the game goes on with 0 / false.
// Asking for every key brings out the per-value lines too.
const Loader REMOTE = [](const fs::path& file) -> std::optional<std::string> {
  std::string lines;
  RemoteConfigService::Options options;
  options.defaultsFile = file;
  // The service reports through this callback instead of returning an error, so the lines are
  // gathered and stand in for the message. The string is declared before the service and therefore
  // outlives it.
  options.warn = [&lines](std::string_view line) { lines += std::string(line) + "\n"; };
  RemoteConfigService service(options);
  // The returned values are ignored. A value of the wrong type, such as text for the switch, is
  // reported when its key is asked for, so a new key in a test case needs a call here as well.
  service.GetBooleanValue("is_new_levels");
  service.GetLongValue("move_up_bottom_percent");
  if (lines.empty()) return std::nullopt;
  return lines;
};
// salvo --field FILE.
const Loader FIELD = [](const fs::path& file) {
  Configs configs;
  FieldMode::Options options;
  options.layout = file.string();
  // The empty callback drops whatever the mode passes to it; the result of Load() alone decides.
  FieldMode mode(configs, options, [](const std::string&) {});
  return Printed(mode.Load());
};

// "line L, column C" of the first `what` in `text`.
std::string PlaceOf(const std::string& text, const std::string& what) {
  return TextPosition(text, text.find(what) + 1);
}

// One file to load and what its error must mention. The tables give each case a name because the
// loop runs many of them inside one test, and a failure would otherwise not tell which row it
// belongs to.
struct FileCase {
  const char* name;
  // Points at one of the loader constants above, which live as long as the program, so rows can be
  // copied freely.
  const Loader* load;
  const char* file;
  // A string of its own, not a pointer, because most texts are put together at run time by the
  // helpers below.
  std::string text;
  std::string field;  // must appear in the message (a place, a setting or a line and column)
};

// Refused does the work common to the three tests on bad files: write, load, insist on an error
// and check that it names the file and the field. Each test then adds its own demand on the
// returned text.
class ContentLimitsTest : public ::testing::Test {
 protected:
  // Loads `c` from a fresh folder; the error text, which must exist and name the file, with the
  // folder written as <folder>.
  std::string Refused(const FileCase& c) {
    // A new folder for each case, so the filler file that CATALOGUE adds for one case is not found
    // by the next.
    testing::TempFolder folder("salvo-limits");
    const fs::path file = folder / c.file;
    folder.Write(c.file, c.text);
    std::optional<std::string> error = (*c.load)(file);
    // Must come before the message is read, since an empty optional has none. ADD_FAILURE is used
    // because the fatal ASSERT macros work only in functions that return void; the empty text lets
    // the remaining cases run.
    if (!error) {
      ADD_FAILURE() << c.name << ": loaded without a word";
      return {};
    }
    // The full path is looked for, not just the file name, so this has to happen before the folder
    // is replaced below.
    EXPECT_NE(error->find(file.string()), std::string::npos) << c.name << ": " << *error;
    EXPECT_NE(error->find(c.field), std::string::npos) << c.name << ": " << *error;
    // The folder's random name is not part of what the message says.
    std::string said = *error;
    // Replaces each occurrence, as a message may hold the path more than once. The loop ends
    // because the text put in does not contain the folder's path. Without this, random characters
    // in the folder's name could look like one of the values that a message must not repeat.
    for (size_t at; (at = said.find(folder.path().string())) != std::string::npos;)
      said.replace(at, folder.path().string().size(), "<folder>");
    return said;
  }
};

// A number beyond the range of a double is not JSON for any loader: a normal load error with
// the place of the number, never an abort.
TEST_F(ContentLimitsTest, ANumberBeyondADoubleIsALoadErrorWithItsPlace) {
  const std::string brick =
      std::string(GOOD_BRICK).replace(std::string(GOOD_BRICK).find("3}"), 2, "\n           1e400}");
  // One row or more for each loader, with the number written as 1e400, -1e400 or 1E+400. Several
  // texts have line breaks so that the line and the column both matter. The last member is left
  // blank here, because the loop works out the expected place from the text itself; editing a text
  // therefore needs no recount.
  const std::vector<FileCase> cases{
      {"database", &DATABASE, "levels_db.json",
       R"({"format": 1, "blockSize": 0.432, "levels": [{"levelId": 1, "bricks": [)" + brick +
           "]}]}",
       ""},
      {"catalogue database", &CATALOGUE, "levels_db.json",
       "{\"format\": 1, \"blockSize\": 0.432,\n \"levels\": [{\"levelId\": 1e400, \"bricks\": "
       "[]}]}",
       ""},
      {"catalogue content", &CATALOGUE, "content.json",
       "{\"levels\": [\n  {\"id\": 1e400, \"image\": \"level_001\"}]}", ""},
      {"content list", &CONTENT, "content.json", "{\"levels\": [{\"id\":\n -1e400}]}", ""},
      {"layout", &LAYOUT, "level_001.json",
       "{\"obstacles\": [{\"kind\": \"mill\", \"col\": 3, \"row\": 4,\n  \"speed\": 1e400}]}", ""},
      {"random field", &LAYOUT, "random_field.json",
       "{\"bricks\": [{\"kind\": \"default\", \"col\": 1, \"row\": 1, \"number\": 1e400}]}", ""},
      {"variants", &VARIANTS, "variants.json",
       "{\"variants\": [\n\n  {\"level\": 1E+400, \"variant\": 1, \"layout\": "
       "\"layouts/a.json\"}]}",
       ""},
      {"content plan", &PLAN, "content_plan.json",
       "{\"backgrounds\": [\"bg_sea\"],\n \"videos\": [{\"level\": 1e400}]}", ""},
      {"settings", &SETTINGS, "settings.json", "{\n  \"_ballSpeed\": 1e400\n}", ""},
      {"local settings", &LOCAL_SETTINGS, "settings.local.json", "{\"_blockSize\": -1e400}", ""},
      {"remote defaults", &REMOTE, "remote_defaults.json",
       "{\"is_new_levels\": true,\n \"move_up_bottom_percent\": 1e400}", ""},
      {"field mode", &FIELD, "field.json",
       "{\"bricks\": [{\"kind\": \"moving\", \"col\": 1, \"row\": 1, \"number\": 2,\n"
       "  \"path\": [[1, 1], [1e400, 1]]}]}",
       ""},
  };
  // Taken by value, since the expected place is written into the copy.
  for (FileCase c : cases) {
    // Looks for the two spellings used in the table. A row with a third spelling stops the test at
    // the assertion below instead of being searched for at a wrong place.
    const size_t at = c.text.find("1e400") != std::string::npos    ? c.text.find("1e400")
                      : c.text.find("1E+400") != std::string::npos ? c.text.find("1E+400")
                                                                   : std::string::npos;
    ASSERT_NE(at, std::string::npos) << c.name;
    // The place is the number's first character, its sign included.
    const size_t start = at > 0 && c.text[at - 1] == '-' ? at - 1 : at;
    c.field = PlaceOf(c.text, c.text.substr(start, 3));
    const std::string error = Refused(c);
    // Both phrases are needed. The first shows that the parser refused the text, the second that
    // it did so because of the number's size and not because of some other slip in the test's
    // JSON.
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find("number out of range"), std::string::npos) << c.name << ": " << error;
  }
}

// A level database of one level holding `brick` (and `extra` members on the level).
std::string DatabaseWith(const std::string& brick, const std::string& extra = "") {
  // `extra` lands after the bricks list but still inside the level object, so it has to bring its
  // own leading comma, as the text from Obstacle does. With nothing extra, the level holds its id
  // and bricks only.
  return R"({"format": 1, "blockSize": 0.432, "levels": [{"levelId": 1, "bricks": [)" + brick +
         "]" + extra + "}]}";
}
std::string Brick(const std::string& position, const std::string& rest = "") {
  return R"({"brickType": "default", "position": )" + position +
         R"(, "rotation": [0, 0, 0, 1], "toughness": 3)" + rest + "}";
}
// The motion members follow a comma that is already there, so the argument starts directly with a
// member, such as "waypoints".
std::string Moving(const std::string& motion) {
  return R"({"brickType": "moving", "position": [0, 0, 0], "rotation": [0, 0, 0, 1],
             "toughness": 3, )" +
         motion + "}";
}
// Starts with a comma because it is meant as the `extra` part of DatabaseWith. The speed is pasted
// in as written, so a case can pass 1e38 without it going through a C++ number first.
std::string Obstacle(const std::string& speed, const std::string& position = "[0, 0, 0]") {
  return R"(, "dynamicObjects": [{"dynamicType": "mill", "position": )" + position +
         R"(, "rotation": [0, 0, 0, 1], "speed": )" + speed + R"(, "right": true}])";
}
// All bricks share one position. The cases rely on the length of the list alone, so the bricks
// need not fit the field.
std::string ManyBricks(int count) {
  std::string list;
  for (int i = 0; i < count; ++i)
    list += (i ? ", " : "") + Brick("[0, 0, 0]");
  return list;
}
std::string LayoutBrick(const std::string& members) {
  return R"({"bricks": [{"kind": "default", "col": 1, "row": 1, )" + members + "}]}";
}
// Supplies a valid number, so that a case about the path, the speed or the freeze axes is not
// refused for a missing or bad number first.
std::string MovingLayoutBrick(const std::string& members) {
  return R"({"bricks": [{"kind": "moving", "col": 1, "row": 1, "number": 2, )" + members + "}]}";
}
std::string LayoutObstacle(const std::string& members) {
  return R"({"obstacles": [{"kind": "mill", "col": 3, "row": 4, )" + members + "}]}";
}
// The value is pasted in as raw JSON, so a text must bring its own quotes: Settings("_steps", "0")
// gives {"_steps": 0}.
std::string Settings(const std::string& field, const std::string& value) {
  return "{\"" + field + "\": " + value + "}";
}

// Values a level cannot be played with: each refused, naming the file and the field.
TEST_F(ContentLimitsTest, ValuesOutOfTheirRangeAreRefusedNamingFileAndField) {
  // A valid path along row 1, used by the speed cases so that the speed is the one thing wrong.
  const std::string path = R"("path": [[1, 1], [9, 1]])";
  // Each row breaks one rule and keeps the rest valid, so the named field is the one meant. Values
  // such as 1e30, 1e38 and 3e38 fit a float and 2000000000 fits an int, so it is the range check,
  // not the conversion, that must refuse them. Settings are named as field "x"; the other files
  // use a path with indexes from 0, so /levels/0/bricks/0/position/1 is the y of the first brick.
  // Cells in a row also count from 0: in ". 123456 ." the number is column 1. The 177 bricks are
  // one more than the 176 allowed.
  const std::vector<FileCase> cases{
      // Settings: no balls, an endless run, bricks that take ages to appear.
      {"ball radius below 0", &SETTINGS, "settings.json", Settings("_ballRadius", "-1"),
       "field \"_ballRadius\": must be from"},
      {"no balls per shot", &SETTINGS, "settings.json", Settings("_ballsPerShot", "0"),
       "field \"_ballsPerShot\""},
      {"negative balls per shot", &SETTINGS, "settings.json", Settings("_ballsPerShot", "-5"),
       "field \"_ballsPerShot\""},
      {"spawn time 1e30", &SETTINGS, "settings.json", Settings("_timeToSpawn", "1e30"),
       "field \"_timeToSpawn\""},
      {"no steps", &SETTINGS, "settings.json", Settings("_steps", "0"), "field \"_steps\""},
      {"block too large for the walls", &SETTINGS, "settings.json", Settings("_blockSize", "0.5"),
       "field \"_blockSize\""},
      {"ball speed 0", &SETTINGS, "settings.json", Settings("_ballSpeed", "0"),
       "field \"_ballSpeed\""},
      {"ball speed huge", &SETTINGS, "settings.json", Settings("_ballSpeed", "3e38"),
       "field \"_ballSpeed\""},
      {"burst period 0", &SETTINGS, "settings.json", Settings("_generationPeriod", "0"),
       "field \"_generationPeriod\""},
      {"recall time negative", &SETTINGS, "settings.json", Settings("_timeToDestroy", "-2"),
       "field \"_timeToDestroy\""},
      {"aim dots 0 apart", &SETTINGS, "settings.json", Settings("_distanceBetweenAimBalls", "0"),
       "field \"_distanceBetweenAimBalls\""},
      {"cast distance 0", &SETTINGS, "settings.json", Settings("_maxCastDistance", "0"),
       "field \"_maxCastDistance\""},
      {"win tween endless", &SETTINGS, "settings.json", Settings("_scaleBackgroundTime", "1e9"),
       "field \"_scaleBackgroundTime\""},
      {"fade time 0", &SETTINGS, "settings.json", Settings("_fadeOutBackgroundTime", "0"),
       "field \"_fadeOutBackgroundTime\""},
      {"background scale negative", &SETTINGS, "settings.json",
       Settings("_scaleBackgroundValue", "-1"), "field \"_scaleBackgroundValue\""},
      {"interstitial step 0", &SETTINGS, "settings.json", Settings("_interstitialSuccessStep", "0"),
       "field \"_interstitialSuccessStep\""},
      {"interstitial maximum negative", &SETTINGS, "settings.json",
       Settings("_maxInterstitialSuccess", "-1"), "field \"_maxInterstitialSuccess\""},
      {"banner width 0", &SETTINGS, "settings.json", Settings("_topBannerWidth", "0"),
       "field \"_topBannerWidth\""},
      {"banner height huge", &SETTINGS, "settings.json", Settings("_bottomBannerHeight", "100000"),
       "field \"_bottomBannerHeight\""},
      {"developer taps 0", &SETTINGS, "settings.json", Settings("_tapToOpenDevelopment", "0"),
       "field \"_tapToOpenDevelopment\""},
      // A wait that never ends keeps the game from opening; none lets no answer in.
      {"remote wait 0", &SETTINGS, "settings.json", Settings("_remoteConfigTimeLimit", "0"),
       "field \"_remoteConfigTimeLimit\": must be from 1 to 30"},
      {"remote wait endless", &SETTINGS, "settings.json", Settings("_remoteConfigTimeLimit", "1e9"),
       "field \"_remoteConfigTimeLimit\""},
      {"effect particles endless", &SETTINGS, "settings.json",
       Settings("_ballEffects", R"([{"type": "BOMB", "lifetime": 1e30}])"),
       "field \"_ballEffects[0].lifetime\""},
      {"effect particles too many", &SETTINGS, "settings.json",
       Settings("_ballEffects", R"([{"type": "BOMB", "count": 5000000}])"),
       "field \"_ballEffects[0].count\""},
      {"local file, no balls", &LOCAL_SETTINGS, "settings.local.json",
       Settings("_ballsPerShot", "0"), "field \"_ballsPerShot\""},

      // The level database the game reads.
      {"brick far right", &DATABASE, "levels_db.json", DatabaseWith(Brick("[1e38, 0, 0]")),
       "/levels/0/bricks/0/position/0: must be from"},
      {"brick far below", &DATABASE, "levels_db.json", DatabaseWith(Brick("[0, -1e38, 0]")),
       "/levels/0/bricks/0/position/1"},
      {"brick out of the plane", &DATABASE, "levels_db.json", DatabaseWith(Brick("[0, 0, 5]")),
       "/levels/0/bricks/0/position/2"},
      {"brick number 0", &DATABASE, "levels_db.json",
       DatabaseWith(R"({"brickType": "default", "position": [0, 0, 0], "rotation": [0, 0, 0, 1],
                        "toughness": 0})"),
       "/levels/0/bricks/0/toughness"},
      {"brick number huge", &DATABASE, "levels_db.json",
       DatabaseWith(R"({"brickType": "default", "position": [0, 0, 0], "rotation": [0, 0, 0, 1],
                        "toughness": 2000000000})"),
       "/levels/0/bricks/0/toughness"},
      {"rotation not a unit", &DATABASE, "levels_db.json",
       DatabaseWith(R"({"brickType": "default", "position": [0, 0, 0], "rotation": [0, 0, 0, 0],
                        "toughness": 3})"),
       "/levels/0/bricks/0/rotation: a rotation is a unit quaternion"},
      {"rotation part huge", &DATABASE, "levels_db.json",
       DatabaseWith(R"({"brickType": "default", "position": [0, 0, 0],
                        "rotation": [0, 0, 1e38, 1], "toughness": 3})"),
       "/levels/0/bricks/0/rotation/2"},
      {"moving brick speed 1e38", &DATABASE, "levels_db.json",
       DatabaseWith(Moving(R"("waypoints": [[0, 0, 0]], "moveSpeed": 1e38)")),
       "/levels/0/bricks/0/moveSpeed"},
      {"moving brick still", &DATABASE, "levels_db.json",
       DatabaseWith(Moving(R"("waypoints": [[0, 0, 0]], "moveSpeed": 0)")),
       "/levels/0/bricks/0/moveSpeed"},
      {"waypoint off the field", &DATABASE, "levels_db.json",
       DatabaseWith(Moving(R"("waypoints": [[0, 0, 0], [-1e38, 0, 0]])")),
       "/levels/0/bricks/0/waypoints/1/0"},
      {"obstacle speed 1e38", &DATABASE, "levels_db.json",
       DatabaseWith(Brick("[0, 0, 0]"), Obstacle("1e38")), "/levels/0/dynamicObjects/0/speed"},
      {"obstacle speed -1e38", &DATABASE, "levels_db.json",
       DatabaseWith(Brick("[0, 0, 0]"), Obstacle("-1e38")), "/levels/0/dynamicObjects/0/speed"},
      {"obstacle off the field", &DATABASE, "levels_db.json",
       DatabaseWith(Brick("[0, 0, 0]"), Obstacle("60", "[0, 1e38, 0]")),
       "/levels/0/dynamicObjects/0/position/1"},
      {"more bricks than cells", &DATABASE, "levels_db.json", DatabaseWith(ManyBricks(177)),
       "/levels/0/bricks: at most 176"},
      {"level id huge", &DATABASE, "levels_db.json",
       R"({"format": 1, "blockSize": 0.432, "levels": [{"levelId": 2000000000, "bricks": []}]})",
       "/levels/0/levelId"},
      {"variant number huge", &DATABASE, "levels_db.json",
       R"({"format": 1, "blockSize": 0.432, "levels": [],
           "levelsVariants": [{"levelId": 1, "variant": 1000, "bricks": []}]})",
       "/levelsVariants/0/variant"},
      {"game start, brick off the field", &CATALOGUE, "levels_db.json",
       DatabaseWith(Brick("[0, 1e38, 0]")), "/levels/0/bricks/0/position/1"},

      // The content list.
      {"content id negative", &CONTENT, "content.json", R"({"levels": [{"id": -4}]})",
       "/levels/0/id"},
      {"picture name a path", &CONTENT, "content.json",
       R"({"levels": [{"id": 1, "image": "../../level_001"}]})", "/levels/0/image"},

      // Layouts (hand-made, variants, the random field, --field files).
      {"layout number 0", &LAYOUT, "level_001.json", LayoutBrick(R"("number": 0)"),
       "/bricks/0/number"},
      {"layout number huge", &LAYOUT, "level_001.json", LayoutBrick(R"("number": 123456)"),
       "/bricks/0/number"},
      {"row number huge", &LAYOUT, "level_001.json", R"({"rows": [". 123456 . . . . . . . . ."]})",
       "/rows/0 column 1"},
      {"brick rotation 1e38", &LAYOUT, "level_001.json",
       LayoutBrick(R"("number": 2, "rotation": 1e38)"), "/bricks/0/rotation"},
      {"moving speed 1e38", &LAYOUT, "level_001.json",
       MovingLayoutBrick(path + R"(, "speed": 1e38)"), "/bricks/0/speed"},
      {"moving speed 0", &LAYOUT, "level_001.json", MovingLayoutBrick(path + R"(, "speed": 0)"),
       "/bricks/0/speed"},
      {"path off the field", &LAYOUT, "level_001.json",
       MovingLayoutBrick(R"("path": [[1, 1], [1e38, 1]])"), "/bricks/0/path/1/0"},
      {"path below the field", &LAYOUT, "level_001.json",
       MovingLayoutBrick(R"("path": [[1, 1], [1, 40]])"), "/bricks/0/path/1/1"},
      {"obstacle speed 1e38", &LAYOUT, "level_001.json", LayoutObstacle(R"("speed": 1e38)"),
       "/obstacles/0/speed"},
      {"obstacle speed -1e38", &LAYOUT, "level_001.json", LayoutObstacle(R"("speed": -1e38)"),
       "/obstacles/0/speed"},
      {"obstacle rotation 1e38", &LAYOUT, "level_001.json", LayoutObstacle(R"("rotation": 1e38)"),
       "/obstacles/0/rotation"},
      {"obstacle far away", &LAYOUT, "level_001.json",
       R"({"obstacles": [{"kind": "mill", "col": 1e38, "row": 4}]})", "/obstacles/0/col"},
      {"random field number 0", &LAYOUT, "random_field.json",
       R"({"rows": ["0 1 1 1 1 1 1 1 1 1 1"]})", "/rows/0 column 0"},
      {"field mode, obstacle speed 1e38", &FIELD, "field.json", LayoutObstacle(R"("speed": 1e38)"),
       "/obstacles/0/speed"},

      // The variant table and the content plan.
      {"variant of level 0", &VARIANTS, "variants.json",
       R"({"variants": [{"level": 0, "variant": 1, "layout": "layouts/a.json"}]})",
       "/variants/0/level"},
      {"variant number huge", &VARIANTS, "variants.json",
       R"({"variants": [{"level": 1, "variant": 5000, "layout": "layouts/a.json"}]})",
       "/variants/0/variant"},
      {"videos for level 0", &PLAN, "content_plan.json",
       R"({"backgrounds": ["bg_sea"], "videos": [{"level": 0, "winVideoClip": "w"}]})",
       "/videos/0/level"},
      {"videos for level huge", &PLAN, "content_plan.json",
       R"({"backgrounds": ["bg_sea"], "videos": [{"level": 2000000000}]})", "/videos/0/level"},
      {"background name a path", &PLAN, "content_plan.json", R"({"backgrounds": ["a/../b"]})",
       "/backgrounds/0"},
  };
  // The returned text is not needed, because the checks inside Refused are the whole test. They
  // are not fatal, so one bad case does not hide the ones after it.
  for (const FileCase& c : cases)
    Refused(c);
}

// Everything that ships loads within its ranges.
TEST(ShippedContentLimits, EveryShippedFileLoads) {
  // SALVO_ASSET_DIR is a macro the build has to define as a string; the paths below are made from
  // it, so the test does not depend on the working directory.
  const fs::path levels = fs::path(SALVO_ASSET_DIR) / "levels";
  const fs::path config = fs::path(SALVO_ASSET_DIR) / "config";
  // The database appears twice: DATABASE reads it alone, while CATALOGUE loads its folder and so
  // reads it together with content.json. A new shipped file outside the two folders listed below
  // has to be added here by hand.
  std::vector<std::pair<const Loader*, fs::path>> files{
      {&SETTINGS, config / "settings.json"},  {&REMOTE, config / "remote_defaults.json"},
      {&DATABASE, levels / "levels_db.json"}, {&CATALOGUE, levels / "levels_db.json"},
      {&CONTENT, levels / "content.json"},    {&VARIANTS, levels / "variants.json"},
      {&PLAN, levels / "content_plan.json"},  {&LAYOUT, levels / "random_field.json"},
  };
  // Takes each entry of the two folders without a filter, so a new layout is covered as soon as it
  // is added, and anything else put there fails as a layout.
  for (const char* folder : {"layouts", "samples"})
    for (const auto& entry : fs::directory_iterator(levels / folder))
      files.push_back({&LAYOUT, entry.path()});
  // The samples are loaded a second time through the field mode, since it opens its layout by its
  // own route.
  for (const auto& entry : fs::directory_iterator(levels / "samples"))
    files.push_back({&FIELD, entry.path()});
  for (const auto& [load, file] : files) {
    // The message is read only when the expectation fails, and then the optional does hold one; a
    // file that loads leaves it empty and untouched.
    std::optional<std::string> error = (*load)(file);
    EXPECT_FALSE(error) << *error;
  }
}

// What was written in a field never appears in a message: a secret pasted into the wrong field
// must not reach the terminal or a log. Each case writes the same distinctive value.
TEST_F(ContentLimitsTest, MessagesNameTheFieldButNeverTheValue) {
  const std::string V = "Zq7PastedSecret";  // letters only, so it fits any text field
  const std::string N = "987654321";        // and a number that fits none
  // Most cases put the text or the number where it cannot be valid. Where the number itself has to
  // be acceptable, as in ids out of order or entries given twice, 4321 is used instead, so the
  // refusal comes from the order or the repeat. Texts that break off, or have a line break inside
  // a string, stop the parser before a field can be named, so those cases expect just "not valid
  // JSON". The remote rows keep the other key valid, so the warning belongs to the broken one.
  const std::vector<FileCase> cases{
      // Settings and the developer's local file (where the client secret lives).
      {"unknown layer", &SETTINGS, "settings.json", Settings("_trajectoryMask", "[\"" + V + "\"]"),
       "field \"_trajectoryMask[0]\""},
      {"unknown ball kind", &SETTINGS, "settings.json",
       Settings("_ballEffects", "[{\"type\": \"" + V + "\"}]"), "field \"_ballEffects[0].type\""},
      {"colour not a colour", &SETTINGS, "settings.json",
       Settings("_ballEffects", "[{\"type\": \"BOMB\", \"color\": \"" + V + "\"}]"),
       "field \"_ballEffects[0].color\""},
      {"text for a number", &LOCAL_SETTINGS, "settings.local.json",
       Settings("_steps", "\"" + V + "\""), "field \"_steps\""},
      {"number out of range", &SETTINGS, "settings.json", Settings("_ballSpeed", N),
       "field \"_ballSpeed\""},
      {"secret unquoted", &LOCAL_SETTINGS, "settings.local.json",
       "{\"_client_secret\": \"" + V + "\n\"}", "not valid JSON"},
      {"secret unterminated", &LOCAL_SETTINGS, "settings.local.json", "{\"_client_secret\": \"" + V,
       "not valid JSON"},
      // Remote defaults.
      {"remote text for a switch", &REMOTE, "remote_defaults.json",
       "{\"is_new_levels\": \"" + V + "\", \"move_up_bottom_percent\": 50}", "is_new_levels"},
      {"remote text for a number", &REMOTE, "remote_defaults.json",
       "{\"is_new_levels\": true, \"move_up_bottom_percent\": \"" + V + "\"}",
       "move_up_bottom_percent"},
      {"remote unterminated", &REMOTE, "remote_defaults.json", "{\"is_new_levels\": \"" + V,
       "not valid JSON"},
      // The level database and the content list.
      {"database brick kind", &DATABASE, "levels_db.json",
       DatabaseWith("{\"brickType\": \"" + V +
                    "\", \"position\": [0, 0, 0], \"rotation\": [0, 0, 0, 1], \"toughness\": 3}"),
       "/levels/0/bricks/0/brickType"},
      {"database obstacle kind", &DATABASE, "levels_db.json",
       DatabaseWith(Brick("[0, 0, 0]"),
                    ", \"dynamicObjects\": [{\"dynamicType\": \"" + V +
                        "\", \"position\": [0, 0, 0], \"rotation\": [0, 0, 0, 1], \"speed\": 5, "
                        "\"right\": true}]"),
       "/levels/0/dynamicObjects/0/dynamicType"},
      {"database number", &DATABASE, "levels_db.json",
       DatabaseWith("{\"brickType\": \"default\", \"position\": [0, 0, 0], \"rotation\": [0, 0, "
                    "0, 1], \"toughness\": " +
                    N + "}"),
       "/levels/0/bricks/0/toughness"},
      {"database unterminated", &DATABASE, "levels_db.json", "{\"format\": \"" + V,
       "not valid JSON"},
      {"database level out of order", &CATALOGUE, "levels_db.json",
       R"({"format": 1, "blockSize": 0.432, "levels": [{"levelId": 4321, "bricks": [)" +
           std::string(GOOD_BRICK) + "]}]}",
       "/levels/0/levelId"},
      {"content id out of order", &CATALOGUE, "content.json",
       R"({"levels": [{"id": 4321, "image": "level_001"}]})", "/levels/0/id"},
      {"content picture name", &CONTENT, "content.json",
       "{\"levels\": [{\"id\": 1, \"image\": \"" + V + "/x\"}]}", "/levels/0/image"},
      // Layouts, the variant table and the content plan.
      {"layout brick kind", &LAYOUT, "level_001.json",
       "{\"bricks\": [{\"kind\": \"" + V + "\", \"col\": 1, \"row\": 1, \"number\": 3}]}",
       "/bricks/0/kind"},
      {"layout obstacle kind", &LAYOUT, "level_001.json",
       "{\"obstacles\": [{\"kind\": \"" + V + "\", \"col\": 1, \"row\": 1}]}", "/obstacles/0/kind"},
      {"layout cell", &LAYOUT, "level_001.json", "{\"rows\": [\"" + V + " . . . . . . . . . .\"]}",
       "/rows/0 column 0"},
      {"layout cell number", &LAYOUT, "level_001.json",
       "{\"rows\": [\"h" + N + " . . . . . . . . . .\"]}", "/rows/0 column 0"},
      {"layout freeze axes", &LAYOUT, "level_001.json",
       MovingLayoutBrick("\"path\": [[1, 1]], \"freeze\": \"" + V + "\""), "/bricks/0/freeze"},
      {"field mode layout", &FIELD, "field.json", "{\"rows\": [\"" + V + "\"]}", "/rows/0"},
      {"variant layout path", &VARIANTS, "variants.json",
       "{\"variants\": [{\"level\": 1, \"variant\": 1, \"layout\": \"" + V + "\"}]}",
       "/variants/0/layout"},
      {"variant twice", &VARIANTS, "variants.json",
       R"({"variants": [{"level": 4321, "variant": 55, "layout": "layouts/a.json"},
                        {"level": 4321, "variant": 55, "layout": "layouts/b.json"}]})",
       "/variants/1"},
      {"plan background", &PLAN, "content_plan.json", "{\"backgrounds\": [\"" + V + " \"]}",
       "/backgrounds/0"},
      {"plan videos twice", &PLAN, "content_plan.json",
       R"({"backgrounds": ["bg"], "videos": [{"level": 4321}, {"level": 4321}]})",
       "/videos/1/level"},
      {"plan unterminated", &PLAN, "content_plan.json", "{\"backgrounds\": [\"" + V,
       "not valid JSON"},
  };
  for (const FileCase& c : cases) {
    // The returned text has the folder's name taken out, so a match found below comes from the
    // message itself.
    const std::string error = Refused(c);
    // Looks for all three values in each case, whichever one it wrote, so a row does not have to
    // say which value it uses. The literal is wrapped in std::string because a braced list in a
    // loop needs elements of one type.
    for (const std::string& value : {V, N, std::string("4321")})
      EXPECT_EQ(error.find(value), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace salvo
