// Lines told of what the store holds (the built-in player's finished levels) come out only once
// the store's file holds it, in the order added, with the frames going on meanwhile.
#include "progress/WrittenLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/KeyValueStore.h"
#include "support/StoreFiles.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using salvo::WrittenLines;
using salvo::testing::Sql;
using salvo::testing::TempFolder;

// Checks that a line added after a store write reaches the callback only when the database file
// holds that write, and that a store unable to write holds no line back. Each test sets a LevelN
// key, adds N as the line and compares what was told with what was added. The recording callback
// queries the file at the moment of telling, so a line let out early is caught even if its write
// lands later.
class WrittenLinesTest : public ::testing::Test {
 protected:
  TempFolder dir{"salvo-told"};
  // Built from dir, so it has to be declared after it.
  fs::path file = dir / "store.db";
  std::vector<std::string> told;
  std::vector<std::string> onDiskWhenTold;  // the file's "LevelN" for each line, when told

  WrittenLines::Tell Record() {
    return [this](const std::string& line) {
      told.push_back(line);
      // The line is the bare level number: "7" looks up the key Level7.
      onDiskWhenTold.push_back(Sql(file, "SELECT value FROM kv WHERE key = 'Level" + line + "'"));
    };
  }
};

TEST_F(WrittenLinesTest, ALineIsToldOnlyOnceItsLevelIsInTheFileAndLinesKeepTheirOrder) {
  KeyValueStore store(file, [](std::string_view) {});
  store.WriteInBackground();
  ASSERT_TRUE(store.WritesInBackground());
  WrittenLines lines(store, Record());
  std::vector<std::string> added;
  for (int level = 1; level <= 30; ++level) {
    store.SetString("Level" + std::to_string(level), "won");
    store.SetInt("CurrentLevel", level + 1);
    store.Backup();
    lines.Add(std::to_string(level));
    added.push_back(std::to_string(level));
    // How many lines come out here depends on how far the background writing has got, so nothing
    // is checked until TellAll.
    lines.TellWritten();  // a frame
  }
  lines.TellAll();
  EXPECT_EQ(lines.Waiting(), 0u);
  EXPECT_EQ(told, added);
  for (size_t i = 0; i < told.size(); ++i)
    EXPECT_EQ(onDiskWhenTold[i], "won") << "level " << told[i] << " told before it was written";
}

TEST_F(WrittenLinesTest, AStoreThatCannotWriteLetsItsLinesOutAsTheyCome) {
  { KeyValueStore make(file); }
  KeyValueStore store(
      file, [](std::string_view) {}, KeyValueStore::Access::UNWRITABLE);
  WrittenLines lines(store, [this](const std::string& line) { told.push_back(line); });
  store.SetString("Level1", "won");
  lines.Add("1");
  // Neither TellWritten nor TellAll is called, so the line must have come out within Add.
  EXPECT_EQ(told, (std::vector<std::string>{"1"}));
  store.SetString("Level2", "won");
  lines.Add("2");
  EXPECT_EQ(told, (std::vector<std::string>{"1", "2"}));
}

TEST_F(WrittenLinesTest, LinesLeftWhenTheRunEndsAreToldOnceWritten) {
  KeyValueStore store(file, [](std::string_view) {});
  store.WriteInBackground();
  engine::Engine engine;
  engine::Scene& scene = engine.CreateScene("run");
  engine::GameObject& object = scene.CreateObject("player");
  WrittenLines& lines = object.AddComponent<WrittenLines>(store, Record());
  for (int level = 1; level <= 3; ++level) {
    store.SetString("Level" + std::to_string(level), "won");
    lines.Add(std::to_string(level));
  }
  // No frame or TellAll runs in this test, so lines still waiting must come out while the
  // component is destroyed, with the store still alive.
  scene.DestroyImmediate(&object);
  EXPECT_EQ(told, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(onDiskWhenTold, (std::vector<std::string>{"won", "won", "won"}));
}

}  // namespace
