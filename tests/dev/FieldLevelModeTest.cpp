// The field run mode with the shipped catalogue (`--field --level N`) and the neighbour rules,
// run in process as `salvo --field ... --headless --autoplay-shots N` runs them.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FieldModeRun.h"
#include "content/LevelCatalogueLoader.h"
#include "dev/FieldMode.h"
#include "dev/FieldModePlayer.h"
#include "field/Ball.h"
#include "field/Brick.h"
#include "game/field/FieldTestKit.h"

namespace fieldtest {
namespace {

namespace fs = std::filesystem;
using salvo::Brick;
using salvo::FieldMode;
using salvo::FieldModePlayer;
using salvo::LevelsBricksDatabase;
using salvo::LevelsContentDatabase;

// A full row of row-breakers near the cannon crossed by a column of column-breakers; the column
// holds a radius brick whose blast reaches two column bricks still waiting their turn in the
// column's list, and two sevens beside it. Only the two corner bricks are out of every reach.
constexpr const char* kChainLayout = R"({
  "rows": [
    "500 .  .  .  .  .  .  .  .  .  500",
    ".   .  .  .  .  .  .  .  .  .  .",
    ".   .  .  .  .  v1 .  .  .  .  .",
    ".   .  .  .  7  c1 7  .  .  .  .",
    ".   .  .  .  .  v1 .  .  .  .  .",
    ".   .  .  .  .  v1 .  .  .  .  .",
    ".   .  .  .  .  v1 .  .  .  .  .",
    ".   .  .  .  .  v1 .  .  .  .  .",
    ".   .  .  .  .  v1 .  .  .  .  .",
    ".   .  .  .  .  v1 .  .  .  .  .",
    "h1  h1 h1 h1 h1 x1 h1 h1 h1 h1 h1"
  ]
})";
constexpr int kChainBricks = 23;
constexpr int kChainSurvivors = 2;

// Two unbreakable bricks on the lowest row: the rising bottom panel reaches them.
constexpr const char* kLowLayout = R"({
  "bricks": [ { "kind": "default", "col": 0, "row": 15, "number": 9999 },
              { "kind": "default", "col": 10, "row": 15, "number": 9999 } ]
})";

class FieldLevelModeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    levels_ = new LevelsBricksDatabase();
    content_ = new LevelsContentDatabase();
    auto error =
        salvo::LevelCatalogueLoader::Load(salvo::LevelCatalogueLoader::DefaultFolder(),
                                          ShippedSettings().BlockSize(), *levels_, *content_);
    ASSERT_TRUE(error.Ok()) << error.Error().ToString();
  }
  static void TearDownTestSuite() {
    delete levels_;
    delete content_;
  }

  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("salvo_fieldlevel_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& text) {
    fs::path file = dir_ / name;
    std::ofstream(file) << text;
    return file.string();
  }

  // Parses `args` as the command line after the program name, builds the mode and steps the
  // engine until it quits. `inspect` sees the engine before it goes.
  std::vector<std::string> Run(const std::vector<std::string>& args,
                               const std::function<void(engine::Engine&, FieldMode&)>& inspect = {},
                               double maxSeconds = 400.0) {
    auto parsed = FieldMode::Parse(args);
    EXPECT_TRUE(parsed.Ok()) << parsed.Error().ToString();
    if (!parsed.Ok() || !parsed.Value()) return {};
    std::optional<FieldMode::Options> options = std::move(parsed).Value();
    std::vector<std::string> lines;
    FieldMode mode(configs_, *options,
                   [&lines](const std::string& line) { lines.push_back(line); });
    if (options->level > 0) mode.SetCatalogue(*levels_, *content_);
    EXPECT_TRUE(mode.Load().Ok());
    salvo::testing::RunFieldModeHeadless(mode, maxSeconds, "the run did not end",
                                         [&](engine::Engine& engine, FieldMode& ran) {
                                           error_ = ran.Error();
                                           if (inspect) inspect(engine, ran);
                                         });
    return lines;
  }

  // Bricks still standing in the scene (not breaking).
  static int StandingBricks(engine::Engine& engine) {
    int standing = 0;
    for (engine::Component* component : engine.FindScene("Game")->AllComponents())
      if (auto* brick = dynamic_cast<Brick*>(component)) standing += brick->CanDestroy();
    return standing;
  }

  // Checks each shot line against the one before; returns the bricks left after the last.
  static int CheckShots(const std::vector<std::string>& lines, int bricks) {
    int left = bricks;
    for (size_t k = 0; k < lines.size(); ++k) {
      nlohmann::json shot = nlohmann::json::parse(lines[k]);
      EXPECT_EQ(shot["shot"], static_cast<int>(k) + 1);
      const int broken = shot["bricks_broken"];
      EXPECT_EQ(shot["bricks_left"], left - broken) << lines[k];
      left -= broken;
    }
    return left;
  }

  static LevelsBricksDatabase* levels_;
  static LevelsContentDatabase* content_;
  Configs configs_ = ShippedSettings();
  fs::path dir_;
  std::string error_;
};

LevelsBricksDatabase* FieldLevelModeTest::levels_ = nullptr;
LevelsContentDatabase* FieldLevelModeTest::content_ = nullptr;

TEST_F(FieldLevelModeTest, LevelOneIsSpawnedFromTheCatalogueAndPlayedShotByShot) {
  const int bricks = static_cast<int>(levels_->GetLevel(1)->bricks.size());
  ASSERT_GT(bricks, 0);
  int standing = -1, left = -1;
  std::vector<std::string> lines = Run({"--field", "--level", "1", "--autoplay-shots", "3"},
                                       [&](engine::Engine& engine, FieldMode& mode) {
                                         standing = StandingBricks(engine);
                                         left = mode.Player()->BricksLeft();
                                       });
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(CheckShots(lines, bricks), left);
  EXPECT_EQ(standing, left);
  EXPECT_TRUE(error_.empty());
}

TEST_F(FieldLevelModeTest, NoShotIsFiredBeforeTheLevelHasFinishedAppearing) {
  FieldMode::Options options;
  options.level = 12;
  options.autoplayShots = 1;
  FieldMode mode(configs_, options, {});
  mode.SetCatalogue(*levels_, *content_);
  ASSERT_TRUE(mode.Load().Ok());
  engine::Engine engine;
  mode.Build(engine, engine::RunOptions{});
  const size_t records = levels_->GetLevel(12)->bricks.size();
  // The level comes after the game's loading overlay; the last brick appears (records - 1) x
  // the interval after the first, and the finish a second later. Until then nothing fires.
  const double earliest = static_cast<double>(records - 1) * configs_.TimeToSpawn() + 1.0;
  const double limit = earliest + 10.0;
  while (!mode.Player()->FieldReady() && engine.time.GameTime() < limit) {
    ASSERT_TRUE(mode.Player()->View() == nullptr || mode.Player()->View()->BlockDragging());
    ASSERT_EQ(engine.FindScene("Game")->FindComponent<salvo::Ball>(), nullptr)
        << "a shot at " << engine.time.GameTime() << " s";
    engine.Frame(1.0f / 60.0f);
  }
  ASSERT_TRUE(mode.Player()->FieldReady());
  EXPECT_GE(engine.time.GameTime(), earliest);
  EXPECT_EQ(mode.Player()->BricksLeft(), static_cast<int>(records));
  engine.Advance(0.5, 1.0 / 60.0);
  EXPECT_NE(engine.FindScene("Game")->FindComponent<salvo::Ball>(), nullptr) << "the shot started";
}

TEST_F(FieldLevelModeTest, ALevelWithoutARecordIsReportedAndNothingIsPlayed) {
  // With the optional block off there are 15 levels fewer.
  const std::string remote = Write("remote.json", R"({"is_new_levels": false})");
  const int all = static_cast<int>(content_->LevelsCount());
  for (const auto& [level, remoteFile] :
       std::vector<std::pair<int, std::string>>{{all + 1, ""}, {all - 14, remote}}) {
    std::vector<std::string> args = {"--field", "--level", std::to_string(level),
                                     "--autoplay-shots", "2"};
    if (!remoteFile.empty()) args.insert(args.end(), {"--remote", remoteFile});
    std::vector<std::string> lines = Run(args, {}, 5.0);
    EXPECT_TRUE(lines.empty());
    EXPECT_NE(error_.find("level " + std::to_string(level) + " does not exist"), std::string::npos)
        << error_;
  }
  // The same number is a real level with the block on.
  std::vector<std::string> lines =
      Run({"--field", "--level", std::to_string(all - 14), "--autoplay-shots", "1"});
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_TRUE(error_.empty()) << error_;
}

TEST_F(FieldLevelModeTest, AChainOfExplosionsBreaksEveryReachedBrickAndCountsItOnce) {
  const std::string layout = Write("chain.json", kChainLayout);
  int standing = -1;
  std::vector<std::string> lines =
      Run({"--field", layout, "--autoplay-shots", "2"},
          [&](engine::Engine& engine, FieldMode&) { standing = StandingBricks(engine); });
  ASSERT_EQ(lines.size(), 2u);
  nlohmann::json first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["bricks_broken"], kChainBricks - kChainSurvivors) << lines[0];
  EXPECT_EQ(CheckShots(lines, kChainBricks), kChainSurvivors);
  EXPECT_EQ(standing, kChainSurvivors);
}

TEST_F(FieldLevelModeTest, ABrickOnTheLossLineEndsTheAutoplayWithALine) {
  const std::string layout = Write("low.json", kLowLayout);
  std::vector<std::string> lines = Run({"--field", layout, "--autoplay-shots", "20"});
  ASSERT_GE(lines.size(), 2u);
  ASSERT_LT(lines.size(), 21u) << "the autoplay went on after the loss";
  nlohmann::json lost = nlohmann::json::parse(lines.back());
  EXPECT_EQ(lost["lost"], "bottom_panel");
  EXPECT_EQ(lost["after_shots"], static_cast<int>(lines.size()) - 1);
  EXPECT_EQ(lost["bricks_left"], 2);
}

TEST(FieldLevelModeOptions, LevelAndRemoteOptionsAreChecked) {
  auto parsed = FieldMode::Parse({"--field", "--level", "7", "--remote", "r.json"});
  ASSERT_TRUE(parsed.Ok()) << parsed.Error().ToString();
  ASSERT_TRUE(parsed.Value());
  const std::optional<FieldMode::Options>& level = parsed.Value();
  EXPECT_EQ(level->level, 7);
  EXPECT_TRUE(level->layout.empty());
  EXPECT_EQ(level->remoteFile, "r.json");
  for (std::vector<std::string> bad : {std::vector<std::string>{"--field", "--level", "0"},
                                       {"--field", "--level", "x"},
                                       {"--field", "--level"},
                                       {"--field", "a.json", "--level", "3"},
                                       {"--field", "a.json", "--remote", "r.json"},
                                       {"--level", "3"},
                                       {"--remote", "r.json"}}) {
    auto refused = FieldMode::Parse(bad);
    ASSERT_FALSE(refused.Ok()) << bad.back();
    EXPECT_FALSE(refused.Error().ToString().empty()) << bad.back();
  }
}

}  // namespace
}  // namespace fieldtest
