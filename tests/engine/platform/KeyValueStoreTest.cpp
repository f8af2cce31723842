/*
 * Tests the player's stored values through every state of the file behind them: healthy, missing,
 * unwritable, locked, damaged and restored from its copy. A store reads its file when it opens,
 * keeps working in memory when writes fail, and reports through the Warn callback, whose lines the
 * fixture collects. Most tests write with one store in a block, change or damage the closed file,
 * and then open a second store to see what lasted. Helpers look into the file with plain SQL where
 * the store's own answers would not prove enough. The last tests cover the data folder's place and
 * its modes.
 */
#include "engine/platform/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/DataFolder.h"
#include "support/StoreFiles.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::DataFolder;
using engine::KeyValueStore;
using salvo::testing::CutTheLastPage;
using salvo::testing::ReadFile;
using salvo::testing::RunningAsRoot;
using salvo::testing::Sql;
using salvo::testing::TempFolder;

// Gives each test its own folder and a path to a store in it. The "data" folder is not created
// here, so the first store to open has to make it.
class KeyValueStoreTest : public ::testing::Test {
 protected:
  TempFolder dir{"salvo-kv"};
  // Built from dir, which must therefore stay declared above it.
  fs::path file = dir / "data" / "store.db";
  std::vector<std::string> lines;

  // All stores of a test add to the same list, so the counts checked are for the whole test and
  // not for the last store opened.
  KeyValueStore::Warn Collect() {
    return [this](std::string_view line) { lines.emplace_back(line); };
  }
  // How to open a store whose file modes say it cannot be written: root ignores file modes,
  // so for root the store's own read-only mode stands in for them.
  static KeyValueStore::Access Unwritable() {
    return RunningAsRoot() ? KeyValueStore::Access::UNWRITABLE : KeyValueStore::Access::READ_WRITE;
  }
};

struct Entry {
  std::string key;
  std::variant<int, std::string> value;
};

TEST_F(KeyValueStoreTest, EveryKindOfKeyAndValueSurvivesAReopen) {
  // The smallest int is written as a subtraction because 2147483648 alone does not fit an int. The
  // value with a zero byte needs its length of 3 given, or it would end after the first letter.
  // Quotes and SQL in keys or values must stay text.
  const std::vector<Entry> entries = {
      {"Game", std::string(R"({"CurrentLevel":2,"IsFirstEntrance":false})")},
      {"sound", 0},
      {"counter", -2147483647 - 1},
      {"big", 2147483647},
      {"", std::string("empty key")},
      {"it's; DROP TABLE kv; --", std::string("quotes ' \" and ?1 stay text")},
      {"ключ", std::string("значение ✓")},
      {"nul", std::string("a\0b", 3)},
      {"empty", std::string()},
      {std::string(2000, 'k'), std::string(100000, 'v')},
  };
  {
    // Nothing here calls Save: changes have to be in the file by the time the store closes.
    KeyValueStore store(file, Collect());
    ASSERT_FALSE(store.Failed()) << store.Error();
    for (const Entry& e : entries) {
      if (const int* i = std::get_if<int>(&e.value)) {
        store.SetInt(e.key, *i);
      } else {
        store.SetString(e.key, std::get<std::string>(e.value));
      }
    }
  }
  KeyValueStore again(file, Collect());
  ASSERT_FALSE(again.Failed()) << again.Error();
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.key.substr(0, 40));
    ASSERT_TRUE(again.HasKey(e.key));
    if (const int* i = std::get_if<int>(&e.value)) {
      // The fallback 7 is none of the stored numbers, so a read that missed its key cannot pass by
      // chance.
      EXPECT_EQ(again.GetInt(e.key, 7), *i);
      EXPECT_EQ(again.GetString(e.key, "fallback"), "fallback");  // an int is not a string
    } else {
      EXPECT_EQ(again.GetString(e.key), std::get<std::string>(e.value));
      EXPECT_EQ(again.GetInt(e.key, 7), 7);  // a string is not an int
    }
  }
  EXPECT_TRUE(lines.empty());
}

TEST_F(KeyValueStoreTest, OverwritesDeletesAndClearsLastAcrossAReopen) {
  {
    KeyValueStore store(file, Collect());
    store.SetInt("a", 1);
    // A key holds one value of one kind, so the text replaces the number instead of standing
    // beside it.
    store.SetString("a", "now text");
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    store.DeleteKey("b");
    // Deleting a key that is not there is no failure, as the empty list of warnings at the end
    // confirms.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("b", -1), -1);
  }
  {
    KeyValueStore store(file, Collect());
    EXPECT_EQ(store.GetString("a"), "now text");
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("c"), 3);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    store.SetInt("after", 9);  // a write after clearing stays
  }
  KeyValueStore store(file, Collect());
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("c"));
  EXPECT_EQ(store.GetInt("after"), 9);
  EXPECT_TRUE(lines.empty());
}

TEST_F(KeyValueStoreTest, InMemoryStoreWritesNothingAndIsNotAFailure) {
  // A store built without a file keeps its values in memory on purpose. Save answers true since
  // nothing is owed to a file, unlike a store that wanted a file and could not have one.
  KeyValueStore store;
  store.SetInt("x", 5);
  store.SetString("y", "z");
  EXPECT_EQ(store.GetInt("x"), 5);
  EXPECT_EQ(store.GetString("y"), "z");
  EXPECT_TRUE(store.InMemory());
  EXPECT_FALSE(store.Failed());
  EXPECT_TRUE(store.Save());
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("x"));
}

TEST_F(KeyValueStoreTest, AFileThatCannotBeOpenedLeavesAWorkingStoreInMemoryAndOneReport) {
  // A regular file where the folder should be: no one, root included, can create the store.
  std::ofstream(dir / "blocker") << "x";
  KeyValueStore store(dir / "blocker" / "store.db", Collect());
  EXPECT_TRUE(store.Failed());
  EXPECT_FALSE(store.Error().empty());
  store.SetInt("level", 4);
  store.SetString("name", "kept");
  store.DeleteKey("name");
  // The values live on in memory, but Save must admit that they are not on disk.
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(store.GetInt("level"), 4);
  EXPECT_FALSE(store.HasKey("name"));
  // Three changes and a failed Save give one line in all, so the player is not flooded.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("kept in memory"), std::string::npos) << lines[0];
}

TEST_F(KeyValueStoreTest, AnUnwritableFileKeepsItsValuesAndNewOnesStayInMemory) {
  {
    KeyValueStore store(file, Collect());
    store.SetInt("level", 3);
  }
  {
    // With READ_ONLY a store opens without a complaint and fails at its first change. The tests
    // below cover files that are already reported when they open.
    KeyValueStore store(file, Collect(), KeyValueStore::Access::READ_ONLY);
    EXPECT_FALSE(store.Failed());
    EXPECT_EQ(store.GetInt("level"), 3);
    store.SetInt("level", 4);
    store.SetInt("other", 1);
    EXPECT_TRUE(store.Failed());
    EXPECT_EQ(store.GetInt("level"), 4);
    EXPECT_EQ(store.GetInt("other"), 1);
    EXPECT_FALSE(store.Save());
  }
  EXPECT_EQ(lines.size(), 1u);
  KeyValueStore store(file, Collect());
  // The value 4 and the new key lived only in the store above; the file still holds what was there
  // before.
  EXPECT_EQ(store.GetInt("level"), 3);
  EXPECT_FALSE(store.HasKey("other"));
}

TEST_F(KeyValueStoreTest, AReadOnlyFolderKeepsValuesInMemory) {
  fs::create_directories(file.parent_path());
  // Read and enter, but no write: the folder can be listed while no file can be created in it.
  fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  KeyValueStore store(file, Collect(), Unwritable());
  // No change has been made yet; the failure is found by opening alone.
  EXPECT_TRUE(store.Failed());
  ASSERT_EQ(lines.size(), 1u);  // said at once, before anything is lost
  store.SetInt("level", 2);
  EXPECT_TRUE(store.Failed());
  EXPECT_EQ(store.GetInt("level"), 2);
  EXPECT_FALSE(store.Backup());
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(KeyValueStoreTest, AReadOnlyFileStillGivesItsValues) {
  {
    KeyValueStore store(file, Collect());
    store.SetInt("level", 6);
  }
  fs::permissions(file, fs::perms::owner_read);
  // The folder is closed to writing too, so SQLite could not put a journal beside the file either.
  fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  // Kept to compare byte for byte later: neither opening the store nor a change to it may touch
  // the file.
  const std::string before = ReadFile(file);
  KeyValueStore store(file, Collect(), Unwritable());
  EXPECT_EQ(store.GetInt("level"), 6);
  // The player hears of it when the game starts, not after progress has gone unsaved.
  EXPECT_TRUE(store.Failed());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("read-only"), std::string::npos) << lines[0];
  store.SetInt("level", 7);
  EXPECT_EQ(store.GetInt("level"), 7);
  EXPECT_TRUE(store.Failed());
  EXPECT_FALSE(store.Backup());
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_FALSE(fs::exists(store.BackupFile()));
}

TEST_F(KeyValueStoreTest, ChangesThatFailedAreWrittenByALaterSave) {
  KeyValueStore store(file, Collect());
  store.SetInt("before", 1);
  // Another connection holds the write lock, as a second copy of the game might.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock without changing anything, so other connections can still
  // read but not write.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Both changes fail in the file but hold in memory, and the store remembers them for the next
  // Save, a deletion as much as a value.
  store.SetInt("during", 2);
  store.DeleteKey("before");
  EXPECT_TRUE(store.Failed());
  EXPECT_EQ(store.GetInt("during"), 2);
  // Gives the lock back; the transaction wrote nothing, so there is nothing to undo.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // One Save writes everything that was left over and clears the failure. The two failed changes
  // together had given only one warning.
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.Failed());
  EXPECT_EQ(lines.size(), 1u);
  KeyValueStore again(file, Collect());
  EXPECT_EQ(again.GetInt("during"), 2);
  EXPECT_FALSE(again.HasKey("before"));
}

TEST_F(KeyValueStoreTest, AFileThatIsNotADatabaseIsKeptAsideAndANewStoreStarts) {
  fs::create_directories(file.parent_path());
  const std::string junk = "this was never a database\n";
  std::ofstream(file, std::ios::binary) << junk;
  {
    KeyValueStore store(file, Collect());
    // Starting afresh does not count as a failure, because the new store can write again; the
    // warning alone tells of it.
    EXPECT_FALSE(store.Failed()) << store.Error();
    EXPECT_FALSE(store.HasKey("anything"));
    store.SetInt("level", 5);
  }
  fs::path aside = file;
  // Appending with += adds to the file name itself, giving store.db.corrupt.1, where / would have
  // made a folder of it.
  aside += ".corrupt.1";
  EXPECT_EQ(ReadFile(aside), junk);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(aside.string()), std::string::npos) << lines[0];
  KeyValueStore store(file, Collect());
  EXPECT_EQ(store.GetInt("level"), 5);
}

using Damage = void (*)(const fs::path& file);

// One way of harming a closed store file; name becomes part of the test's name.
struct DamageCase {
  const char* name;
  Damage damage;
  bool keptAside = true;  // false: nothing is left of the file to keep
};

// Pages of a small store: 1 the schema, 2 the rows, 3 the index of the keys.
void ZeroPage(const fs::path& file, int page) {
  // Opening for both reading and writing keeps the rest of the file, whereas writing alone would
  // empty it first.
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  // Pages are 4096 bytes and counted from 1, so page 2 begins at byte 4096 and page 3 at 8192.
  f.seekp(4096 * (page - 1));
  const std::string zeros(4096, '\0');
  f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

void OverwriteTheHeader(const fs::path& file) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  // 21 bytes cover the 16 by which SQLite knows its files and the first 5 of the header fields
  // after them.
  f.write("not a database header", 21);
}

class DamagedStoreTest : public KeyValueStoreTest,
                         public ::testing::WithParamInterface<DamageCase> {};

// Each kind of damage has to end the same way: the values of the last copy are back, the damaged
// file lies beside the store, and one line says so. What was stored after the copy is gone,
// because the damaged file is not mined for newer rows.
TEST_P(DamagedStoreTest, ComesBackFromItsLastGoodCopyAndIsKeptAside) {
  {
    KeyValueStore store(file, Collect());
    store.SetString("Game", R"({"CurrentLevel":4,"IsFirstEntrance":false})");
    store.SetInt("sound", 0);
    ASSERT_TRUE(store.Backup());
    store.SetInt("after the copy", 1);  // lost with the damage: the copy is older
  }
  // The store above has closed, so the damage meets a file at rest and is found only when the next
  // store opens.
  GetParam().damage(file);
  const std::string damaged = ReadFile(file);

  KeyValueStore store(file, Collect());
  EXPECT_FALSE(store.Failed()) << store.Error();
  EXPECT_EQ(store.GetString("Game"), R"({"CurrentLevel":4,"IsFirstEntrance":false})");
  // The stored value is 0, so the fallback of 1 would show a key that was not restored.
  EXPECT_EQ(store.GetInt("sound", 1), 0);
  EXPECT_FALSE(store.HasKey("after the copy"));
  fs::path aside = file;
  aside += ".corrupt.1";
  EXPECT_EQ(fs::exists(aside), GetParam().keptAside);
  EXPECT_EQ(ReadFile(aside), damaged);
  ASSERT_EQ(lines.size(), 1u);
  const std::string& line = lines[0];
  // The warning names the copy and the keys that came back, so a reader of the log can tell what
  // was saved.
  for (const std::string& named : {store.BackupFile().string(), std::string("\"Game\""),
                                   std::string("\"sound\""), std::string("restored")})
    EXPECT_NE(line.find(named), std::string::npos) << named << " in: " << line;
  // The file kept aside is named exactly when there is one; for a removed file the line must not
  // point to a path that does not exist.
  EXPECT_EQ(line.find(aside.string()) != std::string::npos, GetParam().keptAside) << line;
  EXPECT_EQ(line.find("CurrentLevel"), std::string::npos) << line;  // no values

  // The restored file is the store now: it takes writes and keeps them.
  store.SetInt("level", 5);
  // Opened while the first store is still open, so the write must have reached the file at once
  // and not only on closing.
  KeyValueStore again(file, Collect());
  EXPECT_EQ(again.GetInt("level"), 5);
  EXPECT_EQ(again.GetInt("sound", 1), 0);
  EXPECT_EQ(lines.size(), 1u);
}

// Runs the test once for each of the six cases. The last argument turns the name of a case into
// the name of its test, and so may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedStoreTest,
    ::testing::Values(DamageCase{"LastPageCut", CutTheLastPage},
                      DamageCase{"RowsZeroed", [](const fs::path& f) { ZeroPage(f, 2); }},
                      // Reads still work; only a check or a write notices.
                      DamageCase{"IndexZeroed", [](const fs::path& f) { ZeroPage(f, 3); }},
                      DamageCase{"HeaderOverwritten", OverwriteTheHeader},
                      // A file system that lost the file's blocks, or a cleaner that lost the
                      // file: opened as they are, a new store would overwrite the copy soon.
                      DamageCase{"Emptied", [](const fs::path& f) { fs::resize_file(f, 0); }},
                      DamageCase{"Removed", [](const fs::path& f) { fs::remove(f); }, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(KeyValueStoreTest, ADamagedCopyIsNotRestoredAndBothAreKept) {
  {
    KeyValueStore store(file, Collect());
    store.SetInt("level", 3);
    ASSERT_TRUE(store.Backup());
  }
  fs::path copy = file;
  copy += ".backup";
  OverwriteTheHeader(copy);
  const std::string damagedCopy = ReadFile(copy);
  // With store and copy both damaged there is nothing good to go back to, so the store has to
  // start empty.
  CutTheLastPage(file);
  KeyValueStore store(file, Collect());
  EXPECT_FALSE(store.Failed()) << store.Error();
  EXPECT_FALSE(store.HasKey("level"));
  // A store that finds no copy makes one when it opens; here that must not write over the damaged
  // copy, which may be the last trace of the values.
  EXPECT_EQ(ReadFile(copy), damagedCopy);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(copy.string()), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("new one"), std::string::npos) << lines[0];
}

TEST_F(KeyValueStoreTest, TheCopyHoldsWhatWasStoredAtItsTimeAndDeleteAllRemovesIt) {
  fs::path copy = file;
  copy += ".backup";
  {
    KeyValueStore store(file, Collect());
    store.SetInt("level", 2);
    ASSERT_TRUE(store.Backup());
    store.SetInt("level", 3);
    ASSERT_TRUE(store.Backup());  // the newer copy replaces the older
    store.SetInt("level", 4);
    EXPECT_EQ(store.BackupFile(), copy);
    // Read from the copy itself while the store is open: 3 is the value at the second Backup, and
    // the later 4 has not leaked into it.
    EXPECT_EQ(Sql(copy, "SELECT value FROM kv WHERE key = 'level'"), "3");
    EXPECT_EQ(Sql(copy, "PRAGMA quick_check"), "ok");
    // Neither the working file of a copy nor that of a restore may be left lying beside the store.
    for (const fs::path& left :
         {fs::path(copy.string() + ".tmp"), fs::path(file.string() + ".restore")})
      EXPECT_FALSE(fs::exists(left)) << left;

    // The copy has to go as well, or the next damage would bring back values that were cleared.
    store.DeleteAll();
    EXPECT_FALSE(fs::exists(copy));
  }
  CutTheLastPage(file);
  KeyValueStore store(file, Collect());
  EXPECT_FALSE(store.HasKey("level"));  // cleared means cleared, damage or not
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("new one"), std::string::npos) << lines[0];
}

TEST_F(KeyValueStoreTest, AStoreFromBeforeCopiesGetsItsFirstCopyWhenItOpens) {
  {
    KeyValueStore store(file, Collect());
    store.SetInt("level", 8);
  }
  fs::path copy = file;
  copy += ".backup";
  // Changes alone make no copy, so the one found below can only come from opening the store again.
  ASSERT_FALSE(fs::exists(copy));
  { KeyValueStore store(file, Collect()); }
  // Opening is enough: the second store makes no change and calls no Backup.
  EXPECT_EQ(Sql(copy, "SELECT value FROM kv WHERE key = 'level'"), "8");
  EXPECT_TRUE(lines.empty());
}

// MoveKey has to carry a value over without reading it as an int or a string, since either would
// lose the kinds stored here. It also refuses to move a missing key or to land on one that is
// taken.
TEST_F(KeyValueStoreTest, MovingAKeyKeepsTheValueAsItWasStored) {
  {
    KeyValueStore store(file, Collect());
    store.SetInt("plain", 1);
  }
  // Kinds this store never writes itself, as another program or a damaged row may leave them.
  const std::vector<std::pair<std::string, std::string>> stored = {
      {"big", "1099511627776"}, {"real", "2.75"}, {"blob", "x'00ff7e'"}, {"text", "'t'"}};
  // Goes past the store with plain SQL, because its setters could not write these: 1099511627776
  // is 2 to the power of 40 and does not fit an int, and 2.75 and the three raw bytes are neither
  // int nor text.
  for (const auto& [key, literal] : stored)
    ASSERT_EQ(Sql(file, "INSERT INTO kv VALUES ('" + key + "', " + literal + ")"), "");
  {
    KeyValueStore store(file, Collect());
    for (const auto& [key, literal] : stored)
      EXPECT_TRUE(store.MoveKey(key, key + ".aside")) << key;
    store.SetString("text", "new");  // the old key is free for a new value
    EXPECT_FALSE(store.MoveKey("missing", "x"));
    // "text" is taken again by the line that set it to "new", so the move fails and "plain" keeps
    // its value.
    EXPECT_FALSE(store.MoveKey("plain", "text"));  // never over another value
    EXPECT_EQ(store.GetInt("plain"), 1);
    // A value not yet in the file moves with its change.
    store.SetInt("fresh", 5);
    EXPECT_TRUE(store.MoveKey("fresh", "fresh.aside"));
    EXPECT_EQ(store.GetInt("fresh.aside"), 5);
  }
  // quote() writes a value as an SQL literal that shows its kind, so a number turned into text
  // would differ. The expected side goes through quote() as well, which keeps the spelling the
  // same.
  for (const auto& [key, literal] : stored)
    EXPECT_EQ(Sql(file, "SELECT quote(value) FROM kv WHERE key = '" + key + ".aside'"),
              Sql(file, "SELECT quote(" + literal + ")"))
        << key;
  EXPECT_EQ(Sql(file, "SELECT value FROM kv WHERE key = 'text'"), "new");
  EXPECT_EQ(Sql(file, "SELECT value FROM kv WHERE key = 'fresh.aside'"), "5");
  // "text" is not in the list because it was given a new value after its move; the others must be
  // gone from their old keys.
  EXPECT_EQ(Sql(file, "SELECT count(*) FROM kv WHERE key IN ('big', 'real', 'blob', 'fresh')"),
            "0");
  EXPECT_TRUE(lines.empty());
}

// Environment variables belong to the whole process, so this fixture saves both before a test and
// puts them back after it, even when an assertion ends the test early.
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Keep("XDG_DATA_HOME", xdg_);
    Keep("HOME", home_);
  }
  void TearDown() override {
    Restore("XDG_DATA_HOME", xdg_);
    Restore("HOME", home_);
  }

 private:
  static void Keep(const char* name, std::optional<std::string>& slot) {
    // An unset variable leaves the slot empty, which differs from one set to an empty text;
    // Restore then removes the variable instead of setting it.
    if (const char* v = std::getenv(name)) slot = v;
  }
  static void Restore(const char* name, const std::optional<std::string>& slot) {
    if (slot) {
      ::setenv(name, slot->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  std::optional<std::string> xdg_, home_;
};

// An absolute XDG_DATA_HOME wins. A relative one is ignored as if it were not set, and the folder
// is then .local/share below HOME.
TEST_F(DataFolderTest, FollowsXdgThenTheHomeFolder) {
  ::setenv("HOME", "/home/player", 1);
  ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(DataFolder::Default("salvo"), fs::path("/data/xdg/salvo"));
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(DataFolder::Default("salvo"), fs::path("/home/player/.local/share/salvo"));
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DataFolder::Default("salvo"), fs::path("/home/player/.local/share/salvo"));
}

TEST_F(DataFolderTest, MakesMissingFoldersPrivateAndLeavesExistingOnesAlone) {
  TempFolder dir{"salvo-data"};
  // Set to a known mode that differs from 0700, so the check below can tell a folder left alone
  // from one that was made private.
  fs::permissions(dir.path(), fs::perms(0755));
  std::string error;
  ASSERT_TRUE(DataFolder::Ensure(dir / "a/b/c", error)) << error;
  // Every level made on the way must be private, not only the last.
  for (const char* made : {"a", "a/b", "a/b/c"}) {
    struct stat st {};
    ASSERT_EQ(::stat((dir / made).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
  }
  EXPECT_EQ(fs::status(dir.path()).permissions(), fs::perms(0755));
  std::ofstream(dir / "file") << "x";
  // An existing path is good enough only if it is a folder, and nothing can be made below a file.
  EXPECT_FALSE(DataFolder::Ensure(dir / "file", error));
  EXPECT_FALSE(DataFolder::Ensure(dir / "file" / "below", error));
}

}  // namespace
