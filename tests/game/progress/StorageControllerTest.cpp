/*
 * Runs StorageController on real store files in a temporary folder and checks what it reads back,
 * which keys and exact texts it leaves behind, and what becomes of stored values it cannot use.
 * The usual path is to write through the component, destroy the run and open a new one on the same
 * folder, so that what is expected after the restart has to come from disk. Messages of both
 * stores and of the component land in one vector that outlives the runs, so a line count covers
 * the test so far. Tests that alter a file from outside end the run first. The closing tests check
 * the data folder flag and the opening of both stores without the component.
 */
#include "progress/StorageController.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/CredentialStore.h"
#include "engine/platform/KeyValueStore.h"
#include "progress/PlayerStores.h"
#include "support/StoreFiles.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::CredentialStore;
using engine::KeyValueStore;
using salvo::Game;
using salvo::Level;
using salvo::LevelsList;
using salvo::PlayerStores;
using salvo::StorageController;
using salvo::testing::CutTheLastPage;
using salvo::testing::ReadFile;
using salvo::testing::Sql;
using salvo::testing::TempFolder;

// Distinctive enough to be searched for in the plain file, the messages and stderr, where a hit
// means a token leaked.
constexpr const char* kSecret = "tok-3f9a-secret";

// One run of the game: the player's stores opened from the data folder and a scene with the
// storage component on them. Destroying it is quitting the game.
struct GameRun {
  // Both stores are declared before the engine, so they are destroyed after it: the component
  // living in the engine's scene works on them until it is gone.
  KeyValueStore settings;
  CredentialStore credentials;
  engine::Engine engine;
  // Points to the component in the scene, so it dies with this run; fetch it again after a
  // restart.
  StorageController* storage = nullptr;

  // The access mode reaches the settings store alone; the credential store is opened the same way
  // in each run.
  GameRun(const fs::path& dir, std::vector<std::string>& lines,
          KeyValueStore::Access access = KeyValueStore::Access::READ_WRITE)
      : settings(dir / PlayerStores::SETTINGS_FILE, Collect(lines), access),
        credentials(dir / PlayerStores::CREDENTIALS_FILE, Collect(lines)) {
    // The component gets a collector of its own on the same vector, so its messages are counted
    // together with those of the stores.
    storage = &engine.CreateScene("game")
                   .CreateObject("StorageController")
                   .AddComponent<StorageController>(settings, credentials, Collect(lines));
  }
  // The callback keeps a reference to the vector, which therefore has to outlive the run. Each
  // line is copied into a string, because the view is not promised to stay valid after the call.
  static std::function<void(std::string_view)> Collect(std::vector<std::string>& lines) {
    return [&lines](std::string_view line) { lines.emplace_back(line); };
  }
};

class StorageControllerTest : public ::testing::Test {
 protected:
  // The folder and the lines come before the run, so the run is destroyed first, while its files
  // and the vector its callbacks write to still exist.
  TempFolder dir{"salvo-progress"};
  std::vector<std::string> lines;
  std::optional<GameRun> run;

  void SetUp() override { Restart(); }
  StorageController& storage() { return *run->storage; }
  KeyValueStore& settings() { return run->settings; }
  // Closes the old run before the new one opens the same files. References taken from storage() or
  // settings() earlier dangle afterwards. The lines are not cleared, so a message from before the
  // restart still counts.
  void Restart(KeyValueStore::Access access = KeyValueStore::Access::READ_WRITE) {
    run.reset();
    run.emplace(dir.path(), lines, access);
  }
  // Every value reads as if nothing were stored.
  void ExpectTheDefaults() {
    // Also used after one key has been spoiled, so it shows both that this key falls back to its
    // default and that the others are not drawn in. Sound and music default to 1, which is on.
    EXPECT_EQ(storage().CurrentLevel(), 1);
    EXPECT_TRUE(storage().IsFirstEntrance());
    EXPECT_EQ(storage().Stars(), 0);
    EXPECT_TRUE(storage().GetLevels().empty());
    // A level with no entry is answered with a record of that id and 0 stars.
    EXPECT_EQ(storage().GetLevelById(1), Level(1, 0));
    EXPECT_EQ(storage().Sound(), 1);
    EXPECT_EQ(storage().Music(), 1);
    EXPECT_EQ(storage().InterstitialSuccessCounter(), 0);
    EXPECT_FALSE(storage().IsRateModalShown());
    EXPECT_FALSE(storage().IsBallStopHintShown());
    EXPECT_EQ(storage().UserId(), "");
    EXPECT_EQ(storage().AccessToken(), "");
    EXPECT_EQ(storage().RefreshToken(), "");
  }
};

TEST_F(StorageControllerTest, NothingStoredReadsTheDefaults) {
  ExpectTheDefaults();
  EXPECT_EQ(storage().GetLevelById(4), Level(4, 0));
  // Reading stores nothing.
  EXPECT_FALSE(settings().HasKey("Game"));
  EXPECT_FALSE(settings().HasKey("Levels"));
  EXPECT_TRUE(lines.empty());
}

TEST_F(StorageControllerTest, EveryValueSurvivesARestartUnderItsOwnKey) {
  storage().SetCurrentLevel(7);
  storage().SetIsFirstEntrance(false);
  storage().UpdateLevelInLevelList(Level(1, 3));
  storage().UpdateLevelInLevelList(Level(2, 2));
  storage().SetSound(0);
  storage().SetMusic(0);
  storage().SetUserId("user-42");
  storage().SetAccessToken(kSecret);
  storage().SetRefreshToken("refresh-1");
  storage().SetInterstitialSuccessCounter(15);
  storage().SetIsRateModalShown(true);
  storage().SetIsBallStopHintShown(true);
  Restart();

  EXPECT_EQ(storage().CurrentLevel(), 7);
  EXPECT_FALSE(storage().IsFirstEntrance());
  // The total is summed over the entries: 3 + 2.
  EXPECT_EQ(storage().Stars(), 5);
  EXPECT_EQ(storage().GetLevelStars(1), 3);
  EXPECT_EQ(storage().GetLevelStars(2), 2);
  EXPECT_EQ(storage().Sound(), 0);
  EXPECT_EQ(storage().Music(), 0);
  EXPECT_EQ(storage().UserId(), "user-42");
  EXPECT_EQ(storage().AccessToken(), kSecret);
  EXPECT_EQ(storage().RefreshToken(), "refresh-1");
  EXPECT_EQ(storage().InterstitialSuccessCounter(), 15);
  EXPECT_TRUE(storage().IsRateModalShown());
  EXPECT_TRUE(storage().IsBallStopHintShown());

  // The raw keys, kinds and texts another build of the game reads.
  EXPECT_EQ(settings().GetString("Game"), R"({"CurrentLevel":7,"IsFirstEntrance":false})");
  // Compared character by character, so the member order, the lack of spaces and the three
  // references written as id 0 in each entry are all part of the format.
  EXPECT_EQ(
      settings().GetString("Levels"),
      R"({"Levels":[)"
      R"({"Id":1,"Stars":3,"BackgroundImage":{"instanceID":0},"LevelVideoClip":{"instanceID":0},"WinVideoClip":{"instanceID":0}},)"
      R"({"Id":2,"Stars":2,"BackgroundImage":{"instanceID":0},"LevelVideoClip":{"instanceID":0},"WinVideoClip":{"instanceID":0}}]})");
  // The fallback -1 is a value the game does not store here, so a missing key cannot pass for a
  // stored 0.
  EXPECT_EQ(settings().GetInt("sound", -1), 0);
  EXPECT_EQ(settings().GetInt("music", -1), 0);
  EXPECT_EQ(settings().GetString("userId"), "user-42");
  EXPECT_EQ(settings().GetInt("interstitialSuccessCounter", -1), 15);
  EXPECT_EQ(settings().GetInt("is_rate_modal_shown", -1), 1);
  EXPECT_EQ(settings().GetInt("is_balls_stop_hint_shown", -1), 1);
  // Tokens are only in the credential store.
  EXPECT_FALSE(settings().HasKey("accessToken"));
  EXPECT_FALSE(settings().HasKey("refreshToken"));
  EXPECT_EQ(run->credentials.GetString("accessToken"), kSecret);
  EXPECT_EQ(run->credentials.GetString("refreshToken"), "refresh-1");
  EXPECT_TRUE(lines.empty());
}

// Going back to a default has to be written like a change away from it. If the setter skipped it,
// the earlier value would return after the restart; the stored 0, not the fallback -1, shows the
// key is still there.
TEST_F(StorageControllerTest, FlagsAndSwitchesWrittenBackToTheirDefaultsStayThatWay) {
  storage().SetSound(0);
  storage().SetSound(1);
  storage().SetIsRateModalShown(true);
  storage().SetIsRateModalShown(false);
  Restart();
  EXPECT_EQ(storage().Sound(), 1);
  EXPECT_FALSE(storage().IsRateModalShown());
  EXPECT_EQ(settings().GetInt("is_rate_modal_shown", -1), 0);
}

TEST_F(StorageControllerTest, TextsWrittenByThePhoneBuildReadBackAndAreRewrittenInItsFormat) {
  // As the phone build stores them: object references carry instance ids of that run.
  settings().SetString("Game", R"({"CurrentLevel":12,"IsFirstEntrance":false})");
  settings().SetString(
      "Levels",
      R"({"Levels":[{"Id":1,"Stars":3,"BackgroundImage":{"instanceID":51234},"LevelVideoClip":{"instanceID":0},"WinVideoClip":{"instanceID":-8870}},)"
      R"({"Id":2,"Stars":1,"BackgroundImage":{"instanceID":0},"LevelVideoClip":{"instanceID":0},"WinVideoClip":{"instanceID":0}}]})");
  // The new run has nothing remembered, so the reads below have to parse the texts just stored.
  Restart();
  EXPECT_EQ(storage().CurrentLevel(), 12);
  EXPECT_FALSE(storage().IsFirstEntrance());
  EXPECT_EQ(storage().Stars(), 4);
  EXPECT_EQ(storage().GetLevelById(1), Level(1, 3));  // the references are not read
  EXPECT_EQ(storage().GetLevelById(2), Level(2, 1));

  // Changing level 2 rewrites the whole list, so level 1 loses its ids 51234 and -8870 as well,
  // although its stars stay the same.
  storage().UpdateLevelInLevelList(Level(2, 2));
  storage().IncreaseCurrentLevel();
  EXPECT_EQ(settings().GetString("Game"), R"({"CurrentLevel":13,"IsFirstEntrance":false})");
  EXPECT_EQ(
      settings().GetString("Levels"),
      R"({"Levels":[{"Id":1,"Stars":3,"BackgroundImage":{"instanceID":0},"LevelVideoClip":{"instanceID":0},"WinVideoClip":{"instanceID":0}},)"
      R"({"Id":2,"Stars":2,"BackgroundImage":{"instanceID":0},"LevelVideoClip":{"instanceID":0},"WinVideoClip":{"instanceID":0}}]})");
  EXPECT_TRUE(lines.empty());
}

// Absent members take their defaults and unknown ones are skipped: no CurrentLevel gives 1, an
// entry with just an Id gives 0 stars, and Stars may come before Id. None of this counts as
// unreadable, so no message is expected.
TEST_F(StorageControllerTest, MissingAndUnknownMembersReadLikeTheOtherBuildReadsThem) {
  settings().SetString("Game", R"({"IsFirstEntrance":false,"Extra":[1,2]})");
  settings().SetString("Levels", R"({"Levels":[{"Id":4},{"Stars":2,"Id":6,"Note":"x"}],"v":2})");
  EXPECT_EQ(storage().CurrentLevel(), 1);
  EXPECT_FALSE(storage().IsFirstEntrance());
  EXPECT_EQ(storage().GetLevels(), (std::vector<Level>{Level(4, 0), Level(6, 2)}));
  // An object without the list is an empty list. The new text is seen without a restart.
  settings().SetString("Levels", R"({})");
  EXPECT_TRUE(storage().GetLevels().empty());
  EXPECT_TRUE(lines.empty());
}

// The text is a std::string because the deepest case is built at run time; the name becomes part
// of the test's name.
struct UnreadableCase {
  const char* name;
  const char* key;
  std::string text;
};

// googletest finds this overload by the argument's type and prints the short name, not the text,
// which can be 200000 characters long.
void PrintTo(const UnreadableCase& c, std::ostream* os) {
  *os << c.name;
}

class UnreadableTextTest : public StorageControllerTest,
                           public ::testing::WithParamInterface<UnreadableCase> {};

// A text of the right kind that does not parse, or parses to the wrong shape, must neither stop
// the game nor be thrown away. It is moved from its key to "<key>.corrupt.1", so the next write
// cannot overwrite it.
TEST_P(UnreadableTextTest, ReadsAsAbsentAndIsKeptUnderABackupKey) {
  const UnreadableCase& c = GetParam();
  settings().SetString(c.key, c.text);
  Restart();

  ExpectTheDefaults();
  const std::string backup = std::string(c.key) + ".corrupt.1";
  EXPECT_EQ(settings().GetString(backup), c.text);
  EXPECT_FALSE(settings().HasKey(c.key));
  ASSERT_EQ(lines.size(), 1u);  // moved once, then the key is simply absent
  // The message has to name the backup key, so that the text can be found again.
  EXPECT_NE(lines[0].find(backup), std::string::npos) << lines[0];

  // Play goes on and is stored; the backup stays across a restart.
  storage().IncreaseCurrentLevel();
  storage().UpdateLevelInLevelList(Level(1, 2));
  Restart();
  EXPECT_EQ(storage().CurrentLevel(), 2);
  EXPECT_EQ(storage().GetLevelStars(1), 2);
  EXPECT_EQ(settings().GetString(backup), c.text);
}

// Balanced brackets, so this is well-formed JSON 100000 lists deep. Reading it must end in a
// refusal, not in a stack overflow.
const std::string kDeep = std::string(100000, '[') + std::string(100000, ']');

// The cases go from broken syntax through a wrong outermost value to a single member of the wrong
// kind. One bad member is enough to set the whole text aside: 2.5 is not rounded to a level, and
// 99999999999 is past the int limit of 2147483647. The last argument names the tests, so the names
// have to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Texts, UnreadableTextTest,
    ::testing::Values(
        UnreadableCase{"GameNotJson", "Game", "CurrentLevel=3"},
        UnreadableCase{"GameCutShort", "Game", R"({"CurrentLevel":3,"IsFirstEnt)"},
        UnreadableCase{"GameWhitespace", "Game", "  "},
        UnreadableCase{"GameList", "Game", "[1,true]"}, UnreadableCase{"GameNull", "Game", "null"},
        UnreadableCase{"GameLevelAsText", "Game", R"({"CurrentLevel":"3"})"},
        UnreadableCase{"GameLevelFraction", "Game", R"({"CurrentLevel":2.5})"},
        UnreadableCase{"GameLevelTooBig", "Game", R"({"CurrentLevel":99999999999})"},
        UnreadableCase{"GameFlagAsNumber", "Game", R"({"IsFirstEntrance":1})"},
        UnreadableCase{"GameDeep", "Game", kDeep},
        UnreadableCase{"LevelsNotJson", "Levels", "{\"Levels\":[{\"Id\":1,\"Stars\":3}"},
        UnreadableCase{"LevelsNotAList", "Levels", R"({"Levels":{"Id":1}})"},
        UnreadableCase{"LevelsNullList", "Levels", R"({"Levels":null})"},
        UnreadableCase{"LevelsEntryNotObject", "Levels", R"({"Levels":[3]})"},
        UnreadableCase{"LevelsIdAsText", "Levels", R"({"Levels":[{"Id":"1","Stars":3}]})"},
        UnreadableCase{"LevelsStarsNull", "Levels", R"({"Levels":[{"Id":1,"Stars":null}]})"},
        UnreadableCase{"LevelsBadUtf8", "Levels", "{\"Levels\":[],\"\xff\":1}"}),
    [](const auto& param) { return std::string(param.param.name); });

// The value is put into the file with SQL, so a row can hold a real number or a blob under a key
// that the game reads as a text or an int. The literal is pasted into the statement as it stands,
// so a text has to bring its own quotes.
struct WrongKindCase {
  const char* name;
  const char* key;
  const char* literal;  // the stored value, as SQL
  const char* shown;    // how the value would look in a message; empty: nothing to look for
};

void PrintTo(const WrongKindCase& c, std::ostream* os) {
  *os << c.name;
}

class WrongKindTest : public StorageControllerTest,
                      public ::testing::WithParamInterface<WrongKindCase> {};

// The run opened by SetUp has already created the kv table and has stored nothing under these
// keys, so a plain INSERT is enough. It happens between two runs, while the game does not have the
// file open.
TEST_P(WrongKindTest, ReadsAsTheDefaultAndIsKeptAsStored) {
  const WrongKindCase& c = GetParam();
  const fs::path file = dir / PlayerStores::SETTINGS_FILE;
  run.reset();
  ASSERT_EQ(Sql(file, std::string("INSERT INTO kv VALUES ('") + c.key + "', " + c.literal + ")"),
            "");
  // SQLite's quote() writes a value so that its kind shows: the text '12' keeps its quotes while
  // the integer 12 has none. Comparing two such forms at the end proves that the kind and the
  // content both survived.
  const std::string asStored = Sql(file, std::string("SELECT quote(") + c.literal + ")");
  Restart();

  ExpectTheDefaults();
  const std::string backup = std::string(c.key) + ".corrupt.1";
  EXPECT_FALSE(settings().HasKey(c.key));
  EXPECT_TRUE(settings().HasKey(backup));
  ASSERT_EQ(lines.size(), 1u);
  // The message must say which file, which key and where the value went.
  EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("\"" + std::string(c.key) + "\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(backup), std::string::npos) << lines[0];
  // The value itself must stay out of the message, since it may be a token, as in the accessToken
  // case. Cases with an empty string here skip the check.
  if (*c.shown) {
    EXPECT_EQ(lines[0].find(c.shown), std::string::npos) << lines[0];
  }

  // Play goes on and is stored under the key; what was there stays aside, exactly.
  storage().UpdateLevelInLevelList(Level(1, 2));
  // Together these setters cover each key used by the cases, so one sequence fits whichever key
  // was spoiled.
  storage().IncreaseCurrentLevel();
  storage().SetSound(0);
  storage().SetMusic(0);
  storage().SetInterstitialSuccessCounter(3);
  storage().SetIsRateModalShown(true);
  storage().SetIsBallStopHintShown(true);
  storage().SetUserId("u-1");
  storage().SetAccessToken(kSecret);
  Restart();
  EXPECT_EQ(storage().CurrentLevel(), 2);
  EXPECT_EQ(storage().GetLevelStars(1), 2);
  EXPECT_EQ(storage().Sound(), 0);
  EXPECT_EQ(storage().Music(), 0);
  EXPECT_EQ(storage().InterstitialSuccessCounter(), 3);
  EXPECT_TRUE(storage().IsRateModalShown());
  EXPECT_TRUE(storage().IsBallStopHintShown());
  EXPECT_EQ(storage().UserId(), "u-1");
  EXPECT_EQ(storage().AccessToken(), kSecret);
  // Closes the database before it is queried from outside.
  run.reset();
  EXPECT_EQ(Sql(file, "SELECT quote(value) FROM kv WHERE key = '" + backup + "'"), asStored);
  // Still the one line from the first read: a backup already made is not reported again by the
  // next run.
  EXPECT_EQ(lines.size(), 1u);
}

// Values are not converted between kinds: the counter stored as the text '12' reads as 0, not 12,
// and a 0.25 under music reads as the default 1. Some cases do hold a text under Game or Levels,
// but one that does not parse into the expected record.
INSTANTIATE_TEST_SUITE_P(
    StoredValues, WrongKindTest,
    ::testing::Values(WrongKindCase{"GameAsInteger", "Game", "7311", "7311"},
                      WrongKindCase{"GameBeyondInt", "Game", "1099511627776", "1099511627776"},
                      WrongKindCase{"GameAsReal", "Game", "2.75", "2.75"},
                      WrongKindCase{"GameAsBytes", "Game", "x'00ff7e'", ""},
                      WrongKindCase{"GameGarbage", "Game", "'zq-8271'", "zq-8271"},
                      WrongKindCase{"LevelsAsInteger", "Levels", "4417", "4417"},
                      WrongKindCase{"LevelsAsReal", "Levels", "0.5", "0.5"},
                      WrongKindCase{"LevelsAsBytes", "Levels", "x'fffe'", ""},
                      WrongKindCase{"LevelAsList", "Levels", "'{\"Levels\":[[1,3]]}'", ""},
                      WrongKindCase{"LevelStarsAsReal", "Levels",
                                    "'{\"Levels\":[{\"Id\":1,\"Stars\":2.5}]}'", ""},
                      WrongKindCase{"SoundAsText", "sound", "'off-5521'", "off-5521"},
                      WrongKindCase{"MusicAsReal", "music", "0.25", "0.25"},
                      WrongKindCase{"CounterAsText", "interstitialSuccessCounter", "'12'", ""},
                      WrongKindCase{"RateFlagAsBytes", "is_rate_modal_shown", "x'01'", ""},
                      WrongKindCase{"HintFlagAsText", "is_balls_stop_hint_shown", "'yes-3310'",
                                    "yes-3310"},
                      WrongKindCase{"UserIdAsInteger", "userId", "90417", "90417"},
                      WrongKindCase{"LegacyTokenAsInteger", "accessToken", "55123", "55123"}),
    [](const auto& param) { return std::string(param.param.name); });

// The read after each write is what moves the text aside and frees the key. The second text finds
// ".corrupt.1" taken and goes to ".corrupt.2", so the first is not overwritten.
TEST_F(StorageControllerTest, ASecondUnreadableTextGetsTheNextBackupKey) {
  settings().SetString("Game", "first");
  EXPECT_EQ(storage().CurrentLevel(), 1);
  settings().SetString("Game", "second");
  EXPECT_EQ(storage().CurrentLevel(), 1);
  EXPECT_EQ(settings().GetString("Game.corrupt.1"), "first");
  EXPECT_EQ(settings().GetString("Game.corrupt.2"), "second");
}

// An out-of-range level is corrected on its own. The record still counts as readable, so its false
// flag is kept and does not fall back to true.
TEST_F(StorageControllerTest, ALevelNumberBelowTheFirstReadsAsTheFirst) {
  settings().SetString("Game", R"({"CurrentLevel":0,"IsFirstEntrance":false})");
  EXPECT_EQ(storage().CurrentLevel(), 1);
  EXPECT_FALSE(storage().IsFirstEntrance());
}

// With nothing stored the count starts at level 1, so the first increase stores 2, together with
// the default flag.
TEST_F(StorageControllerTest, IncreaseCurrentLevelStartsFromTheFreshRecord) {
  storage().IncreaseCurrentLevel();
  EXPECT_EQ(storage().CurrentLevel(), 2);
  EXPECT_EQ(settings().GetString("Game"), R"({"CurrentLevel":2,"IsFirstEntrance":true})");
  storage().IncreaseCurrentLevel();
  Restart();
  EXPECT_EQ(storage().CurrentLevel(), 3);
  storage().SetCurrentLevel(INT_MAX);
  storage().IncreaseCurrentLevel();  // no wrap to a negative level
  EXPECT_EQ(storage().CurrentLevel(), INT_MAX);
}

// Writes the defaults out explicitly, which reading them does not do.
TEST_F(StorageControllerTest, InitGameDataStoresTheFirstRecord) {
  storage().InitGameData();
  EXPECT_EQ(settings().GetString("Game"), R"({"CurrentLevel":1,"IsFirstEntrance":true})");
  storage().SetIsFirstEntrance(false);
  Restart();
  EXPECT_FALSE(storage().IsFirstEntrance());
  EXPECT_EQ(storage().CurrentLevel(), 1);
}

// The later value wins even when it is lower: 2 stars become 1. Keeping the best result is up to
// the caller, as Win() below does.
TEST_F(StorageControllerTest, UpdatingALevelOverwritesItsStarsInItsOneEntry) {
  storage().UpdateLevelInLevelList(Level(3, 2));
  storage().UpdateLevelInLevelList(Level(3, 1));
  EXPECT_EQ(storage().GetLevelStars(3), 1);
  EXPECT_EQ(storage().GetLevels(), (std::vector<Level>{Level(3, 1)}));
}

// Looking up a missing level must not add it: the list keeps its two entries and the stored text
// stays the same to the character.
TEST_F(StorageControllerTest, AnUnwonLevelIsANewRecordAndTheListIsUnchanged) {
  storage().UpdateLevelInLevelList(Level(1, 3));
  storage().UpdateLevelInLevelList(Level(2, 1));
  const std::string before = settings().GetString("Levels");
  Level level = storage().GetLevelById(3);
  EXPECT_EQ(level, Level(3, 0));
  EXPECT_EQ(storage().GetLevels().size(), 2u);
  EXPECT_EQ(settings().GetString("Levels"), before);
}

// The win flow's rule: store the stars only when they beat the stored ones.
void Win(StorageController& storage, int id, int stars) {
  // A level without an entry has to compare as fewer stars than the win, or its first win would
  // not be stored. An equal result is not written again.
  if (storage.GetLevelStars(id) < stars) storage.UpdateLevelInLevelList(Level(id, stars));
}

TEST_F(StorageControllerTest, StarsStayTheBestEvenWhenLevelsWereWonOutOfOrder) {
  // Levels 1 and 5 won (the developer screen moved the current level past 2 to 4).
  Win(storage(), 1, 2);
  // Level 5 becomes the second entry of the list, so it can be found by its id but not by its
  // position.
  Win(storage(), 5, 3);
  EXPECT_EQ(storage().GetLevelById(5), Level(5, 3));
  Win(storage(), 5, 1);  // a worse replay
  Win(storage(), 1, 3);  // a better one
  Restart();
  EXPECT_EQ(storage().GetLevelStars(5), 3);
  EXPECT_EQ(storage().GetLevelStars(1), 3);
  // Both levels end at their best, 3 + 3.
  EXPECT_EQ(storage().Stars(), 6);
}

// The result replaces the stored list and does not extend it. The second call passes two entries
// and asks for two more, which are numbered 3 and 4: four entries in all, not the three stored
// before plus two.
TEST_F(StorageControllerTest, AddLevelsToLevelsListNumbersAfterTheGivenEntries) {
  storage().AddLevelsToLevelsList(3, LevelsList());
  EXPECT_EQ(storage().GetLevels(), (std::vector<Level>{Level(1, 0), Level(2, 0), Level(3, 0)}));
  LevelsList two;
  two.Levels = {Level(1, 3), Level(2, 1)};
  storage().AddLevelsToLevelsList(2, two);
  Restart();
  EXPECT_EQ(storage().GetLevels(),
            (std::vector<Level>{Level(1, 3), Level(2, 1), Level(3, 0), Level(4, 0)}));
}

TEST_F(StorageControllerTest, ClearProgressRemovesEverythingStoredButNotWhatThisRunRemembers) {
  storage().SetCurrentLevel(9);
  storage().SetIsFirstEntrance(false);
  storage().UpdateLevelInLevelList(Level(1, 3));
  storage().SetSound(0);
  storage().SetAccessToken(kSecret);
  storage().SetRefreshToken(kSecret);
  // A key the component knows nothing about, to show that clearing empties the whole settings
  // store and not just the component's own keys.
  settings().SetString("someone else's key", "x");
  storage().ClearProgress();

  // This run keeps what it remembered.
  EXPECT_EQ(storage().CurrentLevel(), 9);
  EXPECT_EQ(storage().Sound(), 0);
  EXPECT_EQ(storage().AccessToken(), kSecret);
  // The developer screen then sets a level: the remembered record is stored again with it.
  storage().SetCurrentLevel(4);
  // The store was empty at this point, so the false flag can only come from the remembered record.
  EXPECT_EQ(settings().GetString("Game"), R"({"CurrentLevel":4,"IsFirstEntrance":false})");

  Restart();
  EXPECT_EQ(storage().CurrentLevel(), 4);
  EXPECT_EQ(storage().Stars(), 0);
  // Sound was not set again after the clearing, so the new run finds no key and falls back to 1,
  // while level 4 was stored afterwards and stays.
  EXPECT_EQ(storage().Sound(), 1);
  EXPECT_EQ(storage().AccessToken(), "");
  EXPECT_EQ(storage().RefreshToken(), "");
  EXPECT_FALSE(settings().HasKey("someone else's key"));
  EXPECT_FALSE(run->credentials.HasKey("accessToken"));
}

fs::path SettingsFile(const TempFolder& dir) {
  return dir / PlayerStores::SETTINGS_FILE;
}

TEST_F(StorageControllerTest, ADamagedStoreComesBackAsItWasAfterTheLastFinishedLevel) {
  // Two levels won, as the win flow stores them: stars, then the next level.
  storage().SetIsFirstEntrance(false);
  storage().UpdateLevelInLevelList(Level(1, 3));
  storage().IncreaseCurrentLevel();
  storage().UpdateLevelInLevelList(Level(2, 2));
  storage().IncreaseCurrentLevel();
  storage().SetMusic(0);  // after the last finished level: may be lost
  run.reset();
  // Cut after the run has closed the file, so closing it cannot write the lost page back.
  CutTheLastPage(SettingsFile(dir));
  // Read before the restart, because opening the store moves the damaged file aside and puts a
  // restored one in its place.
  const std::string damaged = ReadFile(SettingsFile(dir));

  Restart();
  // State after the second win: the level went 1, 2, 3 and the stars are 3 + 2.
  EXPECT_EQ(storage().CurrentLevel(), 3);
  EXPECT_FALSE(storage().IsFirstEntrance());
  EXPECT_EQ(storage().Stars(), 5);
  EXPECT_EQ(storage().GetLevelStars(2), 2);
  EXPECT_EQ(ReadFile(dir / "player.db.corrupt.1"), damaged);
  ASSERT_EQ(lines.size(), 1u);
  // One message covers the whole recovery: the copy used, the place of the damaged file and the
  // keys brought back. CurrentLevel is a member inside the Game text, so finding it would mean
  // that stored values were printed.
  for (const char* named : {"player.db.backup", "player.db.corrupt.1", "\"Game\"", "\"Levels\""})
    EXPECT_NE(lines[0].find(named), std::string::npos) << named << " in: " << lines[0];
  EXPECT_EQ(lines[0].find("CurrentLevel"), std::string::npos) << lines[0];
}

TEST_F(StorageControllerTest, ClearedProgressDoesNotComeBackFromTheLastGoodCopy) {
  storage().UpdateLevelInLevelList(Level(1, 3));
  storage().IncreaseCurrentLevel();
  // Without this check the later absence of the copy would prove nothing.
  ASSERT_TRUE(fs::exists(dir / "player.db.backup"));
  storage().ClearProgress();
  EXPECT_FALSE(fs::exists(dir / "player.db.backup"));
  storage().SetCurrentLevel(4);  // the developer screen's level, stored after the clearing
  run.reset();
  CutTheLastPage(SettingsFile(dir));
  Restart();
  // Neither the cleared progress nor level 4 returns: the old copy is gone, and setting a level
  // did not leave a new one to restore from.
  EXPECT_EQ(storage().CurrentLevel(), 1);
  EXPECT_EQ(storage().Stars(), 0);
}

TEST_F(StorageControllerTest, TokensOfAnEarlierVersionMoveToTheCredentialStore) {
  settings().SetString("accessToken", kSecret);
  settings().SetString("refreshToken", "old-refresh");
  Restart();
  // The token is still answered although it was stored in the plain settings; by then it has been
  // moved, so the plain key is gone.
  EXPECT_EQ(storage().AccessToken(), kSecret);
  EXPECT_FALSE(settings().HasKey("accessToken"));
  EXPECT_EQ(run->credentials.GetString("accessToken"), kSecret);
  // Writing the other one drops its plain copy too.
  storage().SetRefreshToken("new-refresh");
  EXPECT_FALSE(settings().HasKey("refreshToken"));
  Restart();
  EXPECT_EQ(storage().AccessToken(), kSecret);
  EXPECT_EQ(storage().RefreshToken(), "new-refresh");
}

TEST_F(StorageControllerTest, ALegacyTokenStaysInPlaceWhenTheCredentialStoreCannotTakeIt) {
  KeyValueStore plain;
  plain.SetString("accessToken", kSecret);
  // A regular file stands where the credentials path needs a folder, so the store cannot be
  // written there, whatever the user's permissions.
  std::ofstream(dir / "blocker") << "x";
  CredentialStore credentials(dir / "blocker" / "credentials.json", [](std::string_view) {});
  // This local hides the fixture's storage(), so the checks below talk to a second component
  // working on the two local stores.
  StorageController& storage =
      run->engine.CreateScene("other").CreateObject("s").AddComponent<StorageController>(
          plain, credentials);
  // The plain copy is the only one left, so it may be dropped only once the credential store has
  // taken the token.
  EXPECT_EQ(storage.AccessToken(), kSecret);
  EXPECT_TRUE(plain.HasKey("accessToken"));
}

TEST_F(StorageControllerTest, AnUnwritableStoreKeepsTheGameGoingOnValuesInMemoryAndSaysSoOnce) {
  storage().SetCurrentLevel(3);
  storage().UpdateLevelInLevelList(Level(1, 2));
  Restart(KeyValueStore::Access::READ_ONLY);
  EXPECT_EQ(storage().CurrentLevel(), 3);

  // Five writes that cannot reach the file. The component goes on with the new values (level 3 +
  // 1, stars 2 + 3), and the failure is reported once, not five times.
  storage().IncreaseCurrentLevel();
  storage().UpdateLevelInLevelList(Level(3, 3));
  storage().SetSound(0);
  storage().SetIsRateModalShown(true);
  storage().SetUserId("u");
  EXPECT_EQ(storage().CurrentLevel(), 4);
  EXPECT_EQ(storage().Stars(), 5);
  EXPECT_EQ(storage().Sound(), 0);
  EXPECT_TRUE(storage().IsRateModalShown());
  EXPECT_EQ(storage().UserId(), "u");
  EXPECT_TRUE(settings().Failed());
  EXPECT_EQ(lines.size(), 1u);

  Restart();  // the file still holds what was last written
  EXPECT_EQ(storage().CurrentLevel(), 3);
  EXPECT_EQ(storage().Stars(), 2);
}

TEST_F(StorageControllerTest, ATokenThatIsNotATextIsKeptAsideInTheCredentialStore) {
  run.reset();
  const fs::path file = dir / PlayerStores::CREDENTIALS_FILE;
  dir.Write(PlayerStores::CREDENTIALS_FILE, R"({"accessToken":48151623,"refreshToken":"r-1"})");
  // Mode 0600, the same as the store gives the file it writes itself.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  Restart();
  // The number is not turned into a text, and the valid token beside it is unaffected.
  EXPECT_EQ(storage().AccessToken(), "");
  EXPECT_EQ(storage().RefreshToken(), "r-1");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("\"accessToken.corrupt.1\""), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].find("48151623"), std::string::npos) << lines[0];

  storage().SetAccessToken(kSecret);  // the backend's fresh token
  Restart();
  EXPECT_EQ(storage().AccessToken(), kSecret);
  // The backup of the number reads back as its digits.
  EXPECT_EQ(run->credentials.GetString("accessToken.corrupt.1"), "48151623");
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(StorageControllerTest, TokensNeverReachThePlainFileOrTheOutput) {
  ::testing::internal::CaptureStderr();
  storage().SetAccessToken(kSecret);
  storage().SetRefreshToken(kSecret);
  EXPECT_EQ(storage().AccessToken(), kSecret);
  // The capture goes on past this point, so output printed while closing is checked as well.
  run.reset();  // closes the database, so everything is in its main file
  std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed.find(kSecret), std::string::npos);
  for (const std::string& line : lines)
    EXPECT_EQ(line.find(kSecret), std::string::npos);
  EXPECT_EQ(ReadFile(dir / PlayerStores::SETTINGS_FILE).find(kSecret), std::string::npos);
  // The keyword struct is needed because the function stat has the same name as the type.
  struct stat st {};
  ASSERT_EQ(::stat((dir / PlayerStores::CREDENTIALS_FILE).c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

struct DataDirCase {
  std::vector<std::string> rest;
  std::optional<std::string> dir;  // expected folder; none: no flag
  bool error;
};

// The last flag wins, and both the "--data-dir X" and the "--data-dir=X" forms count.
// "--data-directory" is a different flag and is ignored. A missing or empty folder is an error,
// and so is a following argument that is itself a flag, so "--autoplay" is not taken for a folder
// name.
TEST(PlayerStores, FindsTheDataFolderAmongTheGamesFlags) {
  const std::vector<DataDirCase> cases = {
      {{}, std::nullopt, false},
      {{"--autoplay", "3"}, std::nullopt, false},
      {{"--autoplay", "3", "--data-dir", "/tmp/a"}, "/tmp/a", false},
      {{"--data-dir=/tmp/b", "--autoplay", "1"}, "/tmp/b", false},
      {{"--data-dir", "/tmp/a", "--data-dir", "/tmp/c"}, "/tmp/c", false},
      {{"--data-directory", "/tmp/a"}, std::nullopt, false},
      {{"--data-dir"}, std::nullopt, true},
      {{"--data-dir", "--autoplay"}, std::nullopt, true},
      {{"--data-dir="}, std::nullopt, true},
  };
  for (const DataDirCase& c : cases) {
    auto given = PlayerStores::DataDirArgument(c.rest);
    // Adds the arguments of the current case to a failure message, since the cases share one loop.
    SCOPED_TRACE(::testing::PrintToString(c.rest));
    EXPECT_EQ(!given.Ok(), c.error);
    if (!given.Ok()) {
      EXPECT_EQ(given.Error().ToString(), "--data-dir needs a folder");
      // A failed result holds no folder to look at.
      continue;
    }
    const std::optional<fs::path>& dir = given.Value();
    // Stops the test on a mismatch, so that the expected folder below is not dereferenced when it
    // is empty.
    ASSERT_EQ(dir.has_value(), c.dir.has_value());
    if (dir) {
      EXPECT_EQ(*dir, fs::path(*c.dir));
    }
  }
  auto relative = PlayerStores::DataDirArgument({"--data-dir", "saves"});
  ASSERT_TRUE(relative.Ok() && relative.Value());
  // A relative folder is resolved while parsing, so a later change of the working directory does
  // not move the saves.
  EXPECT_TRUE(relative.Value()->is_absolute());
  EXPECT_EQ(relative.Value()->filename(), "saves");
}

TEST(PlayerStores, OpensBothStoresInTheChosenFolder) {
  TempFolder dir{"salvo-stores"};
  {
    // The "player" folder does not exist yet; opening the stores has to create it. The enclosing
    // block closes both stores before they are opened again.
    PlayerStores stores = salvo::OpenPlayerStores(dir / "player");
    EXPECT_FALSE(stores.settings->Failed());
    EXPECT_FALSE(stores.credentials->Failed());
    stores.settings->SetInt("sound", 0);
    stores.credentials->SetString("accessToken", kSecret);
  }
  EXPECT_TRUE(fs::exists(dir / "player" / PlayerStores::SETTINGS_FILE));
  EXPECT_TRUE(fs::exists(dir / "player" / PlayerStores::CREDENTIALS_FILE));
  PlayerStores stores = salvo::OpenPlayerStores(dir / "player");
  // The fallback is 1, so a 0 can only come from the file.
  EXPECT_EQ(stores.settings->GetInt("sound", 1), 0);
  EXPECT_EQ(stores.credentials->GetString("accessToken"), kSecret);
  EXPECT_TRUE(salvo::InMemoryPlayerStores().settings->InMemory());
}

}  // namespace
