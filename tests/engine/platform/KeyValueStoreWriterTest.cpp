// The store's background writer: changes reach the file in order with the same guarantees as
// writing on the caller's thread, the last good copy holds what came before it, failures are
// told on the store's own thread, and a kill while the writer holds unsynced work loses nothing
// that was reported as written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "support/StoreFiles.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using salvo::testing::Sql;
using salvo::testing::TempFolder;

class KeyValueStoreWriterTest : public ::testing::Test {
 protected:
  TempFolder dir{"salvo-kvw"};
  fs::path file = dir / "data" / "store.db";
  std::vector<std::string> lines;
  std::vector<std::thread::id> reportedOn;

  KeyValueStore::Warn Collect() {
    return [this](std::string_view line) {
      lines.emplace_back(line);
      reportedOn.push_back(std::this_thread::get_id());
    };
  }
};

TEST_F(KeyValueStoreWriterTest, ChangesReachTheFileInTheOrderMade) {
  KeyValueStore store(file, Collect());
  store.WriteInBackground();
  ASSERT_TRUE(store.WritesInBackground());
  // Each step's changes, then what the file must hold once they are written.
  struct Step {
    const char* name;
    void (*change)(KeyValueStore&);
    const char* level;  // the stored "level", "" when absent
    const char* keptAside;
  };
  const Step steps[] = {
      {"set", [](KeyValueStore& s) { s.SetInt("level", 1); }, "1", ""},
      {"overwrite many times",
       [](KeyValueStore& s) {
         for (int i = 2; i <= 50; ++i)
           s.SetInt("level", i);
       },
       "50", ""},
      {"move then set again",
       [](KeyValueStore& s) {
         s.MoveKey("level", "aside");
         s.SetString("level", "back");
       },
       "back", "50"},
      {"delete", [](KeyValueStore& s) { s.DeleteKey("level"); }, "", "50"},
      {"clear then set",
       [](KeyValueStore& s) {
         s.DeleteAll();
         s.SetInt("level", 7);
       },
       "7", ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(store);
    ASSERT_TRUE(store.WaitWritten());
    EXPECT_EQ(store.WrittenRevision(), store.Revision());
    EXPECT_EQ(Sql(file, "SELECT value FROM kv WHERE key = 'level'"), step.level);
    EXPECT_EQ(Sql(file, "SELECT value FROM kv WHERE key = 'aside'"), step.keptAside);
  }
  EXPECT_TRUE(lines.empty());
}

TEST_F(KeyValueStoreWriterTest, TheCopyHoldsTheChangesMadeBeforeItWasAskedFor) {
  fs::path copy = file;
  copy += ".backup";
  {
    KeyValueStore store(file, Collect());
    store.WriteInBackground();
    store.SetInt("level", 2);
    EXPECT_TRUE(store.Backup());
    store.SetInt("level", 3);  // after the copy was asked for: not necessarily in it
    ASSERT_TRUE(store.WaitWritten());
    std::string inCopy = Sql(copy, "SELECT value FROM kv WHERE key = 'level'");
    EXPECT_TRUE(inCopy == "2" || inCopy == "3") << inCopy;
    EXPECT_EQ(Sql(copy, "PRAGMA quick_check"), "ok");
    store.SetInt("level", 4);
    store.Backup();
    // The store closing writes what is queued, copy included.
  }
  EXPECT_EQ(Sql(copy, "SELECT value FROM kv WHERE key = 'level'"), "4");
  EXPECT_EQ(Sql(file, "SELECT value FROM kv WHERE key = 'level'"), "4");
}

TEST_F(KeyValueStoreWriterTest, AFailedWriteIsToldOnTheStoresThreadAndWrittenLater) {
  KeyValueStore store(file, Collect());
  store.SetInt("before", 1);
  store.WriteInBackground();
  // Another connection holds the write lock, as a second copy of the game might.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.SetInt("during", 2);
  EXPECT_FALSE(store.WaitWritten());
  EXPECT_TRUE(store.Failed());
  EXPECT_NE(store.Error().find("cannot write"), std::string::npos) << store.Error();
  EXPECT_EQ(store.GetInt("during"), 2) << "kept in memory";
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(reportedOn[0], std::this_thread::get_id());
  EXPECT_LT(store.WrittenRevision(), store.Revision());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  store.SetInt("after", 3);
  EXPECT_TRUE(store.WaitWritten());
  EXPECT_FALSE(store.Failed());
  EXPECT_EQ(lines.size(), 1u) << "told once";
  EXPECT_EQ(Sql(file, "SELECT value FROM kv WHERE key = 'during'"), "2");
  EXPECT_EQ(Sql(file, "SELECT value FROM kv WHERE key = 'after'"), "3");
}

// A child process plays levels: each result is stored, a copy asked for, and once it is
// written the level is "reported" down a pipe. Then, with a flood of changes queued and the
// writer busy with them, the child is killed. Every reported level must be in the file, and
// the file must open without a word.
TEST_F(KeyValueStoreWriterTest, AKillWhileTheWriterHoldsUnsyncedWorkLosesNoReportedLevel) {
  for (int trial = 0; trial < 4; ++trial) {
    SCOPED_TRACE(trial);
    fs::remove_all(file.parent_path());
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const int levels = 3 + trial;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      KeyValueStore store(file, [](std::string_view) {});
      store.WriteInBackground();
      for (int level = 1; level <= levels; ++level) {
        store.SetString("Level" + std::to_string(level), "won");
        store.SetInt("CurrentLevel", level + 1);
        store.Backup();
        if (!store.WaitWritten()) ::_exit(3);
        char report = static_cast<char>(level);
        if (::write(fds[1], &report, 1) != 1) ::_exit(4);
      }
      // Unsynced work: changes the writer is still taking when the kill comes.
      for (int i = 0; i < 2000; ++i) {
        store.SetString("noise" + std::to_string(i % 97), std::string(200, 'x'));
        if (i % 500 == 0) store.Backup();
      }
      ::kill(::getpid(), SIGKILL);
      ::_exit(5);
    }
    ::close(fds[1]);
    int reported = 0;
    char report = 0;
    while (::read(fds[0], &report, 1) == 1)
      reported = report;
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(reported, levels);

    lines.clear();
    KeyValueStore reopened(file, Collect());
    EXPECT_TRUE(lines.empty()) << lines[0];
    for (int level = 1; level <= reported; ++level)
      EXPECT_EQ(reopened.GetString("Level" + std::to_string(level)), "won") << level;
    EXPECT_GE(reopened.GetInt("CurrentLevel"), reported + 1);
    EXPECT_EQ(Sql(file, "PRAGMA quick_check"), "ok");
  }
}

}  // namespace
