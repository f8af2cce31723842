/*
 * Plays small brick layouts through the field run mode in process and checks the JSON lines it
 * reports. The fixture writes a layout to a temporary folder, loads it into a mode, steps an
 * engine until it quits and returns the lines, keeping the player's own final brick count beside
 * them. The playing tests hold these two accounts against each other. The others check option
 * parsing, a refused layout and the autoplay angles without running an engine.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FieldModeRun.h"
#include "dev/FieldMode.h"
#include "dev/FieldModePlayer.h"
#include "game/field/FieldTestKit.h"

namespace fieldtest {
namespace {

namespace fs = std::filesystem;
using salvo::FieldMode;
using salvo::FieldModePlayer;

// Two short rows of bricks and a mill, small enough for a few shots to matter; the far row is
// too tough for four shots to clear.
constexpr const char* kSmallLayout = R"({
  "note": "test field",
  "rows": [
    ".  .  .  .  .  .  .  .  .  .  .",
    "90 .  60 .  140 . 60 .  90 .  30",
    ".  .  .  .  .  .  .  .  .  .  .",
    ".  8  .  c5 .  15 .  h5 .  8  ."
  ],
  "obstacles": [ { "kind": "mill", "col": 5, "row": 8, "speed": 45 } ]
})";
// The same field with soft far bricks: the first shot breaks them all and wins the level.
constexpr const char* kSoftLayout = R"({
  "rows": [
    ".  .  .  .  .  .  .  .  .  .  .",
    "9  .  6  .  14 .  6  .  9  .  3",
    ".  .  .  .  .  .  .  .  .  .  .",
    ".  8  .  c5 .  15 .  h5 .  8  ."
  ],
  "obstacles": [ { "kind": "mill", "col": 5, "row": 8, "speed": 45 } ]
})";

class FieldModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    dir_ = fs::temp_directory_path() / ("salvo_field_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    layout_ = dir_ / "small.json";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the field mode headless the way `salvo --field ... --autoplay-shots N` does.
  std::vector<std::string> Autoplay(int shots, double maxSeconds = 400.0,
                                    const char* layout = kSmallLayout) {
    std::vector<std::string> lines;
    // The unnamed stream is closed at the end of this statement, so the whole layout is on disk
    // before Load reads it.
    std::ofstream(layout_) << layout;
    FieldMode::Options options;
    options.layout = layout_.string();
    options.autoplayShots = shots;
    // The callback writes into `lines` by reference, so `lines` is declared before the mode and
    // outlives it.
    FieldMode mode(configs_, options, [&lines](const std::string& line) { lines.push_back(line); });
    EXPECT_TRUE(mode.Load().Ok());
    // The count is read in the callback because the engine is gone once this call returns.
    salvo::testing::RunFieldModeHeadless(
        mode, maxSeconds, "autoplay did not finish",
        [&](engine::Engine&, FieldMode& ran) { remaining_ = ran.Player()->BricksLeft(); });
    return lines;
  }

  Configs configs_ = ShippedSettings();
  fs::path dir_;
  fs::path layout_;
  // No real count is negative, so a run that never reached the callback cannot match by chance.
  int remaining_ = -1;
};

TEST_F(FieldModeTest, AutoplayPrintsOneLinePerShotAndTheCountsAddUp) {
  std::vector<std::string> lines = Autoplay(4);
  ASSERT_EQ(lines.size(), 4u);
  // Six in the far row and five in the near one; the mill is an obstacle and is not counted.
  int left = 11;  // bricks in the layout
  int contacts = 0;
  for (size_t k = 0; k < lines.size(); ++k) {
    // The ordered variant keeps the keys as printed; plain json would sort them and hide a changed
    // order.
    nlohmann::ordered_json shot = nlohmann::ordered_json::parse(lines[k]);
    std::vector<std::string> keys;
    for (auto it = shot.begin(); it != shot.end(); ++it)
      keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"shot", "balls_fired", "contacts", "bricks_broken",
                                              "bricks_left"}));
    EXPECT_EQ(shot["shot"], static_cast<int>(k) + 1);
    EXPECT_EQ(shot["balls_fired"], configs_.BallsPerShot());
    const int broken = shot["bricks_broken"];
    // `left` still holds the count before this shot: with 11 standing and 3 broken, the line must
    // say 8.
    EXPECT_EQ(shot["bricks_left"], left - broken) << lines[k];
    left -= broken;
    contacts += shot["contacts"].get<int>();
  }
  EXPECT_GT(contacts, 0);
  EXPECT_EQ(remaining_, left);
}

TEST_F(FieldModeTest, AWonLevelEndsTheAutoplayWithTheWinningShot) {
  std::vector<std::string> lines = Autoplay(4, 400.0, kSoftLayout);
  ASSERT_FALSE(lines.empty());
  EXPECT_LT(lines.size(), 4u) << "the autoplay went on after the win";
  nlohmann::json last = nlohmann::json::parse(lines.back());
  // The last line's shot number equals the number of lines, so the winning shot got its own line
  // and nothing was printed after it.
  EXPECT_EQ(last["shot"], static_cast<int>(lines.size())) << lines.back();
  EXPECT_EQ(last["bricks_left"], 0) << lines.back();
  EXPECT_EQ(remaining_, 0);
}

// Each run has its own mode and engine, and whole lines are compared, so a difference in contacts
// alone fails too.
TEST_F(FieldModeTest, AutoplayIsDeterministic) {
  std::vector<std::string> first = Autoplay(2);
  std::vector<std::string> second = Autoplay(2);
  EXPECT_EQ(first, second);
}

TEST_F(FieldModeTest, OptionsAreCheckedAndABadLayoutIsNamed) {
  // A command line without any field option is no error: parsing succeeds with an empty value,
  // unlike the refused lists below.
  auto none = FieldMode::Parse({"--demo"});
  ASSERT_TRUE(none.Ok()) << none.Error().ToString();
  EXPECT_FALSE(none.Value());
  auto parsed =
      FieldMode::Parse({"--field", "a.json", "--autoplay-shots", "3", "--demo-drag", "-30"});
  ASSERT_TRUE(parsed.Ok() && parsed.Value());
  const FieldMode::Options& ok = *parsed.Value();
  EXPECT_EQ(ok.layout, "a.json");
  EXPECT_EQ(ok.autoplayShots, 3);
  // The leading minus of "-30" must be read as part of the value, not as another option.
  EXPECT_FLOAT_EQ(*ok.demoDragAngle, -30.0f);
  // The first entry spells out its type because the element type of the list is deduced from it;
  // bare braces give nothing to deduce from.
  for (std::vector<std::string> bad : {std::vector<std::string>{"--field"},
                                       {"--field", "a.json", "--autoplay-shots", "0"},
                                       {"--field", "a.json", "--autoplay-shots", "x"},
                                       {"--field", "a.json", "--demo-drag", "up"},
                                       {"--autoplay-shots", "2"}}) {
    auto refused = FieldMode::Parse(bad);
    ASSERT_FALSE(refused.Ok()) << bad.back();
    EXPECT_FALSE(refused.Error().ToString().empty()) << bad.back();
  }

  // One row of three cells, where the playable layouts above have eleven to a row.
  std::ofstream(dir_ / "broken.json") << R"({"rows": ["1 2 3"]})";
  FieldMode::Options options;
  options.layout = (dir_ / "broken.json").string();
  FieldMode mode(configs_, options, {});
  engine::Result<void> loaded = mode.Load();
  ASSERT_FALSE(loaded.Ok());
  EXPECT_NE(loaded.Error().ToString().find("broken.json"), std::string::npos)
      << loaded.Error().ToString();
}

// Five shots run from 30 to 150 degrees, which fits steps of 30 with the third at 90; a lone shot
// takes the middle.
TEST(FieldModeAngles, AutoplaySpreadsItsShotsAcrossTheField) {
  EXPECT_FLOAT_EQ(FieldModePlayer::AutoplayAngle(0, 1), 90.0f);
  EXPECT_FLOAT_EQ(FieldModePlayer::AutoplayAngle(0, 5), 30.0f);
  EXPECT_FLOAT_EQ(FieldModePlayer::AutoplayAngle(2, 5), 90.0f);
  EXPECT_FLOAT_EQ(FieldModePlayer::AutoplayAngle(4, 5), 150.0f);
}

}  // namespace
}  // namespace fieldtest
