// The append-only line file: whole lines in order, rotation at its size, a cut-off tail mended,
// and a file that cannot be written dropping its lines with one warning.
#include "engine/platform/AppendLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace engine {
namespace {

using salvo::testing::TempFolder;

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct AppendLogTest : ::testing::Test {
  TempFolder folder{"salvo-append-log"};
  std::vector<std::string> warnings;
  AppendLog::Warn warn = [this](std::string_view line) { warnings.emplace_back(line); };
};

TEST_F(AppendLogTest, LinesArriveWholeAndInOrderInAFolderItMakes) {
  const std::filesystem::path file = folder / "deep/er/events.jsonl";
  {
    AppendLog log(file, warn);
    log.Append("one");
    log.Append("two\nthree");  // one call, one line
    EXPECT_TRUE(log.Flush());
    EXPECT_EQ(Read(file), "one\ntwo three\n");
    log.Append("four");
  }  // the last line is written before the log goes
  EXPECT_EQ(Read(file), "one\ntwo three\nfour\n");
  // A later log goes on at the end.
  {
    AppendLog log(file, warn);
    log.Append("five");
  }
  EXPECT_EQ(Read(file), "one\ntwo three\nfour\nfive\n");
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::others_all,
            std::filesystem::perms::none);
}

TEST_F(AppendLogTest, AFullFileIsRotatedBetweenLinesAndTheOldestGoes) {
  const std::filesystem::path file = folder / "events.jsonl";
  // Lines of ten bytes with their break; a file takes three of them.
  const AppendLog::Limits limits{30, 2, 1000};
  {
    AppendLog log(file, warn, limits);
    for (int i = 0; i < 11; ++i) {
      log.Append("line-" + std::to_string(1000 + i));
      // Some lines one batch at a time, some many to a batch: rotation holds either way.
      if (i % 4 == 0) log.Flush();
    }
  }
  const std::vector<std::filesystem::path> files = AppendLog::Files(file, 2);
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0], folder / "events.jsonl.2");
  EXPECT_EQ(files[1], folder / "events.jsonl.1");
  EXPECT_EQ(files[2], file);
  // 11 lines: 1000-1002 went with the oldest file; 1003..1005, 1006..1008, 1009..1010 remain.
  EXPECT_EQ(Read(files[0]), "line-1003\nline-1004\nline-1005\n");
  EXPECT_EQ(Read(files[1]), "line-1006\nline-1007\nline-1008\n");
  EXPECT_EQ(Read(files[2]), "line-1009\nline-1010\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "events.jsonl.3"));
  // A line longer than the limit still goes whole, in a file of its own.
  std::string longLine(41, 'x');
  longLine.back() = '\n';
  {
    AppendLog log(file, warn, limits);
    log.Append(longLine.substr(0, 40));
    log.Append("after");
  }
  EXPECT_EQ(Read(folder / "events.jsonl.1"), longLine);
  EXPECT_EQ(Read(file), "after\n");
  EXPECT_TRUE(warnings.empty());
}

TEST_F(AppendLogTest, ALineCutShortByAKillIsCutOffBeforeTheNextLine) {
  const std::filesystem::path file = folder.Write("events.jsonl", "whole\nalso whole\n{\"ti");
  {
    AppendLog log(file, warn);
    log.Append("next");
  }
  EXPECT_EQ(Read(file), "whole\nalso whole\nnext\n");
  // Nothing but a piece: the file starts again.
  folder.Write("events.jsonl", "{\"time\":\"2027-01");
  {
    AppendLog log(file, warn);
    log.Append("first");
  }
  EXPECT_EQ(Read(file), "first\n");
  EXPECT_TRUE(warnings.empty());
}

TEST_F(AppendLogTest, AFileThatCannotBeWrittenDropsItsLinesWithOneWarning) {
  struct Case {
    const char* what;
    std::filesystem::path file;
  };
  // Root writes anywhere, whatever the modes: a folder that is a file and a full disk stop it.
  folder.Write("a-file", "");
  std::filesystem::create_symlink("/dev/full", folder / "full.jsonl");
  const std::vector<Case> cases{
      {"its folder is a file", folder / "a-file/events.jsonl"},
      {"the disk is full", folder / "full.jsonl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    warnings.clear();
    AppendLog log(c.file, warn);
    for (int i = 0; i < 5; ++i) {
      log.Append("event " + std::to_string(i));
      EXPECT_FALSE(log.Flush());
    }
    EXPECT_EQ(log.Dropped(), 5u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(c.file.string() + ": cannot write ("), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[0].find("dropped"), std::string::npos) << warnings[0];
  }
  EXPECT_EQ(Read(folder / "a-file"), "");
}

TEST_F(AppendLogTest, AFileThatCanBeWrittenAgainTakesTheNextLinesAndLosesTheDroppedOnes) {
  const std::filesystem::path blocker = folder.Write("sub", "");
  const std::filesystem::path file = folder / "sub/events.jsonl";
  AppendLog log(file, warn);
  log.Append("lost");
  EXPECT_FALSE(log.Flush());
  std::filesystem::remove(blocker);
  log.Append("kept");
  EXPECT_TRUE(log.Flush());
  log.Append("kept too");
  EXPECT_TRUE(log.Flush());
  EXPECT_EQ(Read(file), "kept\nkept too\n");
  EXPECT_EQ(log.Dropped(), 1u);
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace engine
