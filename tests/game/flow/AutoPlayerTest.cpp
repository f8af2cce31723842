// The built-in player on the real scene: it plays through the engine's input as a person does,
// reports each level with its game seconds and longest shot, and the strong one uses the
// offered abilities and repeats itself for a seed.
#include "flow/AutoPlayer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/flow/GameSceneFixture.h"
#include "scenes/AutoPlayerSurface.h"
#include "services/AdsManager.h"

namespace salvo::testing {
namespace {

class AutoPlayerTest : public GameSceneFixture {
 protected:
  void Abilities(bool on) { remote->booleans[Remote::IS_ABILITIES_BUTTONS_KEY] = on; }

  // Plays `levels` levels from the main screen and returns what it reported.
  std::vector<LevelReport> Play(AutoPlayer::Options options, int levels = 1) {
    // A returning player's store: past the first start, which only a drag ends.
    Start(false, [this] {
      if (returning) game.storage->SetIsFirstEntrance(false);
    });
    AutoPlayer::Scene scene = AutoPlayerSurface(game, resources.configs);
    std::vector<LevelReport> results;
    auto& player = game.scene->CreateObject("AutoPlayer")
                       .AddComponent<AutoPlayer>(
                           scene, levels, options,
                           [&results](const LevelReport& r) { results.push_back(r); }, nullptr);
    EXPECT_TRUE(RunUntil([&] { return player.Finished(); }, 600.0f)) << "the player never ended";
    return results;
  }

  bool returning = false;

  static AutoPlayer::Options Strong(unsigned seed = 1) {
    AutoPlayer::Options o;
    o.strength = AutoPlayer::Strength::STRONG;
    o.seed = seed;
    return o;
  }
};

// A wall of plain bricks, too tough for one burst.
const std::vector<TestBrick> kWall = {{2, 4, 30}, {3, 4, 30}, {4, 4, 30}, {5, 4, 30},
                                      {6, 4, 30}, {7, 4, 30}, {8, 4, 30}};

TEST_F(AutoPlayerTest, StrongPlayerWinsAndReportsItsGameSecondsAndLongestShot) {
  Abilities(false);
  AddLevel(kWall);
  std::vector<LevelReport> results = Play(Strong());
  ASSERT_EQ(results.size(), 1u);
  const LevelReport& r = results[0];
  EXPECT_TRUE(r.won);
  EXPECT_GE(r.shots, 2);
  EXPECT_EQ(r.continues, 0);
  EXPECT_GT(r.longestShot, 0.5);
  // Every shot lies within the play, and the play is more than its longest shot.
  EXPECT_GT(r.seconds, r.longestShot);
  const std::string line = r.ToJson();
  EXPECT_NE(line.find("\"seconds\":"), std::string::npos) << line;
  EXPECT_NE(line.find("\"longest_shot\":"), std::string::npos) << line;
}

// The first start ends with the first drag; the strong player, who could clear a level with
// abilities alone, still drags first, so the next launch does not start level 1 with the hand.
class FirstStartTest : public AutoPlayerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstStartTest, ThePlayerEndsTheFirstStartAsAPlayersFirstDragDoes) {
  Abilities(true);
  AddLevel(kWall);
  std::vector<LevelReport> results = Play(GetParam() ? Strong() : AutoPlayer::Options{});
  ASSERT_EQ(results.size(), 1u);
  EXPECT_GE(results[0].shots, 1);
  EXPECT_FALSE(Storage().IsFirstEntrance());
}

INSTANTIATE_TEST_SUITE_P(Players, FirstStartTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return std::string(p.param ? "Strong" : "Simple");
                         });

TEST_F(AutoPlayerTest, StrongPlayerHalvesTheNumbersWhenTheButtonsAreOffered) {
  Abilities(true);
  returning = true;
  // Halving four times clears eights, with no shot at all.
  AddLevel({{3, 4, 8}, {5, 4, 8}, {7, 4, 8}});
  std::vector<LevelReport> results = Play(Strong());
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].won);
  EXPECT_EQ(results[0].shots, 0);
}

TEST_F(AutoPlayerTest, StrongPlayerNeedsFewerShotsThanTheSimpleOne) {
  // Three levels where the balls go matters: a wall, a bomb row behind a tough corner
  // brick, and a cup open at the top.
  Abilities(false);
  AddLevel(kWall);
  AddLevel({{0, 9, 60},
            {1, 3, 1, EBrickType::EXPLOSION_HORIZONTAL},
            {3, 3, 40},
            {5, 3, 40},
            {7, 3, 40},
            {9, 3, 40}});
  AddLevel({{2, 2, 25},
            {2, 3, 25},
            {2, 4, 25},
            {3, 5, 25},
            {4, 5, 25},
            {5, 5, 25},
            {6, 5, 25},
            {7, 5, 25},
            {8, 4, 25},
            {8, 3, 25},
            {8, 2, 25},
            {5, 3, 40}});
  auto shots = [](const std::vector<LevelReport>& results) {
    int total = 0;
    for (const LevelReport& r : results) {
      EXPECT_TRUE(r.won) << r.ToJson();
      total += r.shots;
    }
    return total;
  };
  std::vector<LevelReport> strong = Play(Strong(), 3);
  ASSERT_EQ(strong.size(), 3u);
  std::vector<LevelReport> plain = Play(AutoPlayer::Options{}, 3);
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_LT(shots(strong), shots(plain));
}

TEST_F(AutoPlayerTest, TheSameSeedPlaysTheSameLevelTheSameWay) {
  Abilities(false);
  AddLevel(kWall);
  std::vector<LevelReport> first = Play(Strong(7));
  std::vector<LevelReport> again = Play(Strong(7));
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(first[0].ToJson(), again[0].ToJson());
}

// With bricks left only in the top row the panel climbs until little of the field is left above
// the cannon, and near the right wall the game's top bar (its steps box) covers the place a
// hand 1.2 units over the cannon would press. The player aims from the field there, so its shot
// goes, the panel meets the row and the game reports the loss.
class HighPanelTest : public AutoPlayerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HighPanelTest, ThePlayerStillShootsFromUnderTheTopBar) {
  Abilities(false);
  returning = true;
  std::vector<TestBrick> row;
  for (int column = 0; column <= 10; column += 2)
    row.push_back({static_cast<float>(column), 0, 9999});
  AddLevel(row);
  // When the bricks are in place the panel stands 31 rises of half a cell up (its loss line
  // just under the row) with the cannon near the right wall, as after 31 shots.
  Start(false, [this] {
    game.storage->SetIsFirstEntrance(false);
    game.bricks->OnFinishSpawnedBricks.Add(engine::HandlerId::Key(this), [this] {
      game.field.moveObjects->ShiftStartPositions(31 * 0.432f * 0.5f);
      game.field.moveObjects->ResetPositions();
      engine::Transform& wrap = Cannon().CannonWrap()->transform();
      wrap.SetPosition({1.9f, wrap.Position().y});
    });
  });
  AutoPlayer::Scene scene = AutoPlayerSurface(game, resources.configs);
  std::vector<LevelReport> results;
  auto& player = game.scene->CreateObject("AutoPlayer")
                     .AddComponent<AutoPlayer>(
                         scene, 1, GetParam() ? Strong() : AutoPlayer::Options{},
                         [&results](const LevelReport& r) { results.push_back(r); }, nullptr);
  ASSERT_TRUE(RunUntil([&] { return player.Finished(); }, 600.0f)) << "the player never ended";
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].won);
  EXPECT_GE(results[0].shots, 1) << "no shot from under the top bar";
  EXPECT_TRUE(IsOpen(EView::FAIL)) << "the level ended without the game's loss";
  EXPECT_NE(Context().LostVariant(), ELostVariant::NONE);
}

INSTANTIATE_TEST_SUITE_P(Players, HighPanelTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return std::string(p.param ? "Strong" : "Simple");
                         });

}  // namespace
}  // namespace salvo::testing

namespace salvo::testing {
namespace {

// With every ad filling: the player sits through each interstitial until its close button is
// up, closes it with a tap and plays on; a loss's continue goes through the rewarded video.
TEST_F(AutoPlayerTest, ThePlayerSitsThroughEveryAdAndClosesIt) {
  ads = AdInventory::Filling();
  remote->longs[Remote::LVL_COUNT_WITHOUT_INTERSTITIAL_KEY] = 0;
  SetSettings({{"_steps", 1}});
  AddLevel({{5, 4, 1}});
  AddLevel({{5, 4, 1}});
  AddLevel({{5, 3, 100000}});  // lost by the steps: the continue plays a video
  AddLevel({{5, 4, 1}});
  std::vector<LevelReport> results = Play(AutoPlayer::Options{}, 3);
  ASSERT_EQ(results.size(), 3u);
  EXPECT_TRUE(results[0].won);
  EXPECT_TRUE(results[1].won);
  EXPECT_EQ(results[2].continues, 1);
  std::vector<std::string> events = Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "interstitial_success_show"), 2)
      << "an ad after each of the two wins";
  EXPECT_EQ(std::count(events.begin(), events.end(), "freeContinueSteps"), 1)
      << "the continue's video rewarded";
  EXPECT_FALSE(game.ads->IsShowingAd()) << "an ad was left on screen";
}

}  // namespace
}  // namespace salvo::testing
