/*
 * Checks that a level's result survives the trip to one line of JSON and back, and that Parse
 * gives an empty optional for text that is not such a line.
 */
#include "flow/LevelReport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace salvo {
namespace {

// The balance tool reads back the lines the game prints: what one writes the other reads.
TEST(LevelReport, ReadsBackTheLineItWrites) {
  LevelReport report;
  report.level = 12;
  report.won = true;
  report.shots = 9;
  report.stepsLeft = 16;
  report.stars = 2;
  report.continues = 1;
  report.seconds = 50.53;
  report.longestShot = 9.07;
  const std::string line = report.ToJson();
  // Compared as exact text, so a change of key order, spacing or number format fails here even if
  // Parse still reads the line; the won flag travels as the word "won" under "result".
  EXPECT_EQ(line, R"({"level":12,"result":"won","shots":9,"steps_left":16,"stars":2,"continues":1,)"
                  R"("seconds":50.53,"longest_shot":9.07})");
  std::optional<LevelReport> read = LevelReport::Parse(line);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->level, 12);
  EXPECT_TRUE(read->won);
  EXPECT_EQ(read->shots, 9);
  EXPECT_EQ(read->stepsLeft, 16);
  EXPECT_EQ(read->stars, 2);
  EXPECT_EQ(read->continues, 1);
  EXPECT_DOUBLE_EQ(read->seconds, 50.53);
  EXPECT_DOUBLE_EQ(read->longestShot, 9.07);

  // Only the flag changes, so the line must still parse; the word written for a loss is not
  // pinned.
  report.won = false;
  read = LevelReport::Parse(report.ToJson());
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->won);
}

TEST(LevelReport, ReadsTheGamesLinesAndNothingElse) {
  std::optional<LevelReport> line = LevelReport::Parse(
      R"({"level":7,"result":"won","shots":9,"steps_left":16,"stars":3,"continues":0,)"
      R"("seconds":50.53,"longest_shot":9.07})");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->level, 7);
  EXPECT_TRUE(line->won);
  EXPECT_EQ(line->stepsLeft, 16);
  EXPECT_DOUBLE_EQ(line->longestShot, 9.07);
  // Covers empty text, plain words, an object lacking most keys, an array, and a quoted level with
  // no times.
  for (const char* text : {"", "screenshot saved", "{\"level\":1}", "[1,2]",
                           R"({"level":"7","result":"won","shots":9,"steps_left":16,"stars":3,)"
                           R"("continues":0})"})
    EXPECT_FALSE(LevelReport::Parse(text)) << text;
}

}  // namespace
}  // namespace salvo
