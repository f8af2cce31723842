// The balance report: what plays of a level come to, the report file read back, and the lines
// of the game it reads.
#include "balance/BalanceReport.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace salvo {
namespace {

// Shots are derived from a budget of 25 steps, so 20 steps left means 5 shots. The playing time is
// fixed, as no check here looks at it.
PlayLine Line(int level, bool won, int stepsLeft, int stars, int continues, double longest) {
  PlayLine l;
  l.level = level;
  l.won = won;
  l.shots = 25 - stepsLeft;
  l.stepsLeft = stepsLeft;
  l.stars = stars;
  l.continues = continues;
  l.seconds = 10.0;
  l.longestShot = longest;
  return l;
}

TEST(BalanceReport, AWinCountsOnlyWithoutAContinueAndAMissingPlayIsNotWon) {
  // Four plays of level 2 were started; one printed nothing.
  std::vector<PlayLine> lines = {Line(2, true, 20, 3, 0, 4.0), Line(2, true, 5, 1, 1, 9.0),
                                 Line(2, false, 0, 0, 3, 2.0), Line(3, true, 10, 2, 0, 1.0)};
  // Levels 2 to 3 with four plays started for each. The number started is passed in because a play
  // that printed nothing leaves no line to count.
  BalanceSeries s = BalanceReport::Summarise("abilities_off", 2, 3, 4, lines, 30.0);
  ASSERT_EQ(s.levels.size(), 2u);
  const LevelBalance& two = s.levels[0];
  EXPECT_EQ(two.level, 2);
  EXPECT_EQ(two.runs, 3);
  EXPECT_EQ(two.wins, 1);
  EXPECT_EQ(two.wonLater, 1);
  // One clean win out of four started, not out of the three that printed.
  EXPECT_DOUBLE_EQ(two.winRate, 0.25);
  EXPECT_DOUBLE_EQ(two.stepsLeft, 20.0) << "steps left are those of the clean wins";
  // The clean win's 3 stars over four started plays; the star won after a continue adds nothing.
  EXPECT_DOUBLE_EQ(two.stars, 0.75);
  // Unlike the steps left, this is taken over all printed plays, and the 9.0 comes from the win
  // with a continue.
  EXPECT_DOUBLE_EQ(two.longestShot, 9.0);
  // Averaged over the plays that printed: (0 + 1 + 3) / 3.
  EXPECT_NEAR(two.continues, 4.0 / 3.0, 1e-9);
  const LevelBalance& three = s.levels[1];
  EXPECT_DOUBLE_EQ(three.winRate, 0.25) << "one clean win of four started";
  // No line is about level 4, yet it still gets an entry, with -1 to tell "no wins" from "won with
  // 0 steps left".
  BalanceSeries none = BalanceReport::Summarise("abilities_off", 4, 4, 2, lines, 30.0);
  EXPECT_DOUBLE_EQ(none.levels[0].winRate, 0.0);
  EXPECT_DOUBLE_EQ(none.levels[0].stepsLeft, -1.0) << "no win, no steps left to show";
}

TEST(BalanceReport, APlayWhoseLongestShotReachedTheRecallCountsAsRecalled) {
  // Shot times come printed to a hundredth of a second.
  std::vector<PlayLine> lines = {Line(5, true, 10, 2, 0, 30.0), Line(5, false, 0, 0, 1, 29.99),
                                 Line(5, true, 12, 2, 0, 29.5), Line(6, true, 12, 2, 0, 31.0)};
  BalanceSeries s = BalanceReport::Summarise("abilities_off", 5, 6, 3, lines, 30.0);
  // 30.0 and 29.99 count, 29.5 does not: a shot recalled at 30 seconds may be printed a hundredth
  // short, so the comparison leaves a little room.
  EXPECT_EQ(s.levels[0].recalled, 2);
  EXPECT_EQ(s.levels[1].recalled, 1);
}

TEST(BalanceReport, LevelNumbersUnderAPanelAreRoundAndApart) {
  struct Case {
    float slot;  // pixels per level
    int step;
  };
  // The step is the smallest round number whose labels lie at least 44 px apart. At 20 px a level
  // a step of 2 gives only 40, so 5 is taken; at 3.5 px a step of 10 gives 35, so 20 is.
  for (const Case& c :
       {Case{100.0f, 1}, Case{30.0f, 2}, Case{20.0f, 5}, Case{10.0f, 5}, Case{5.0f, 10},
        Case{3.5f, 20}, Case{2.0f, 25}, Case{1.0f, 50}, Case{0.1f, 500}})
    EXPECT_EQ(LabelStep(c.slot, 44.0f), c.step) << c.slot << " px a level";
}

TEST(BalanceReport, ItsFileReadsBackAndABrokenOneIsRefusedByName) {
  BalanceReport report;
  report.first = 1;
  report.last = 2;
  report.runs = 2;
  report.handMade = 1;
  report.content[1] = {12, 340};  // level 2 has no record: its counts are null
  report.series.push_back(
      BalanceReport::Summarise("abilities_off", 1, 2, 2,
                               {Line(1, true, 22, 3, 0, 3.5), Line(2, false, 0, 0, 1, 8.0)}, 30.0));
  testing::TempFolder folder("salvo-balance-report");
  const auto file = folder.path() / "balance.json";
  ASSERT_TRUE(report.Save(file).Ok());
  engine::Result<BalanceReport> read = BalanceReport::Load(file);
  ASSERT_TRUE(read.Ok()) << read.Error().ToString();
  // Comparing the written text covers all saved fields at once, the null counts of level 2
  // included.
  EXPECT_EQ(read->ToJson(), report.ToJson());
  EXPECT_NE(report.ToJson().find("\"bricks\": 12"), std::string::npos);
  EXPECT_NE(report.ToJson().find("\"number_sum\": 340"), std::string::npos);
  EXPECT_NE(report.ToJson().find("\"bricks\": null"), std::string::npos);
  // A range that starts past the hand-made levels draws too (its part named at the right).
  BalanceReport generated = *read;
  generated.handMade = 0;
  // The second argument is an optional other report; this call goes without one and the next
  // passes one.
  EXPECT_TRUE(DrawBalanceChart(generated, nullptr, folder.path() / "generated.png", 25).Ok());
  EXPECT_TRUE(DrawBalanceChart(*read, &report, folder.path() / "balance.png", 25).Ok());
  EXPECT_GT(std::filesystem::file_size(folder.path() / "balance.png"), 1000u);

  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // Load opens the file.
  std::ofstream(folder.path() / "bad.json") << R"({"first": 1, "last": "two"})";
  engine::Result<BalanceReport> bad = BalanceReport::Load(folder.path() / "bad.json");
  ASSERT_FALSE(bad.Ok());
  EXPECT_NE(bad.Error().ToString().find("bad.json"), std::string::npos);
  // The error has to point at the value of the wrong type, not just at the file.
  EXPECT_NE(bad.Error().ToString().find("/last"), std::string::npos);
}

// The tick where the hand-made part meets the generated one never runs through a panel's title,
// wherever the meeting falls (1-380 puts it under both titles).
TEST(BalanceReport, ThePartsDividerKeepsOutOfThePanelTitles) {
  struct Case {
    int first, last;
  };
  testing::TempFolder folder("salvo-balance-chart");
  for (const Case& c : {Case{1, 380}, Case{1, 60}, Case{30, 120}, Case{40, 380}}) {
    SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.last));
    BalanceReport report;
    report.first = c.first;
    report.last = c.last;
    report.runs = 1;
    // The parts meet after level 45, which lies inside all four ranges, so each chart has a
    // divider to place.
    report.handMade = 45;
    std::vector<PlayLine> lines;
    for (int level = c.first; level <= c.last; ++level)
      lines.push_back(Line(level, level % 3 != 0, 10, 2, 0, 5.0));
    report.series.push_back(
        BalanceReport::Summarise("abilities_off", c.first, c.last, 1, lines, 30.0));
    const auto file = folder.path() / "chart.png";
    ASSERT_TRUE(DrawBalanceChart(report, nullptr, file, 25).Ok());
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Gives four bytes a pixel in the order red, green, blue, alpha on any platform, which the
    // byte indexing below relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    // The divider's colour in the band of each title: the panels' tops are at 100 and 466 px,
    // their titles from x 70 over at least 150 and 270 px.
    auto dividerPixels = [&](int top, int width) {
      int n = 0;
      // The band ends 2 px above the panel's top, so for the top at 100 it covers rows 70 to 97.
      for (int y = top - 30; y < top - 2; ++y)
        for (int x = 70; x < 70 + width; ++x) {
          // Rows are stepped by the pitch, since a surface may pad them beyond width times four.
          const auto* px = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
          // The tolerance also catches pixels of the line whose colour was slightly blended with
          // the background.
          if (std::abs(px[0] - 0x8f) < 12 && std::abs(px[1] - 0xa0) < 12 &&
              std::abs(px[2] - 0xe0) < 12)
            ++n;
        }
      return n;
    };
    EXPECT_EQ(dividerPixels(100, 150), 0) << "through the win rate's title";
    EXPECT_EQ(dividerPixels(466, 270), 0) << "through the steps' title";
    SDL_FreeSurface(rgba);
  }
}

TEST(BalanceReport, ReadsTheGamesLinesAndNothingElse) {
  std::optional<PlayLine> line = PlayLine::Parse(
      R"({"level":7,"result":"won","shots":9,"steps_left":16,"stars":3,"continues":0,)"
      R"("seconds":50.53,"longest_shot":9.07})");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->level, 7);
  EXPECT_TRUE(line->won);
  EXPECT_EQ(line->stepsLeft, 16);
  EXPECT_DOUBLE_EQ(line->longestShot, 9.07);
  // The last two are valid JSON but still no play: an object that lacks the other fields, and an
  // array.
  for (const char* text : {"", "screenshot saved", "{\"level\":1}", "[1,2]"})
    EXPECT_FALSE(PlayLine::Parse(text)) << text;
}

}  // namespace
}  // namespace salvo
