// Scene start-up, the first-start aim hint, the steps bar and progress across scene loads.
#include "game/flow/GameSceneFixture.h"
#include "screens/AimHintView.h"
#include "screens/GameView.h"

namespace salvo::testing {
namespace {

class StartupTest : public GameSceneFixture {
 protected:
  AimHintView& Hint() const { return *game.views->GetView<GameView>(EView::GAME)->AimHintView(); }
  std::vector<bool> Marks() const {
    std::vector<bool> marks;
    CollectMarks(*game.views->GetView<BaseView>(EView::GAME)->gameObject().Parent(), marks);
    return marks;
  }
  static void CollectMarks(engine::GameObject& root, std::vector<bool>& marks) {
    if (root.Name() == "Star Passive") marks.push_back(root.ActiveSelf());
    for (const auto& child : root.Children())
      CollectMarks(*child, marks);
  }
};

TEST_F(StartupTest, AFirstStartWithVariantZeroPlaysLevelOneAtOnceWithTheAimHint) {
  remote->longs[Remote::FIRST_START_VARIANT_KEY] = 0;
  AddLevel({{5, 1, 400}});
  AddLevel({{5, 1, 400}});
  Start();
  EXPECT_TRUE(IsOpen(EView::LOADING));
  WaitForAiming();
  EXPECT_EQ(Context().CurrentLevel(), 1);
  EXPECT_TRUE(Hint().IsPlaying());
  // Playing where the player sees it, not behind a hidden container.
  ASSERT_NE(Hint().Container(), nullptr);
  EXPECT_TRUE(Hint().Container()->ActiveInHierarchy());
  EXPECT_TRUE(Storage().IsFirstEntrance());
  // The first drag that interrupts the hint ends the first start.
  Drag({0.0f, 2.0f});
  EXPECT_FALSE(Hint().IsPlaying());
  EXPECT_FALSE(Hint().Container()->ActiveInHierarchy());
  EXPECT_FALSE(Storage().IsFirstEntrance());
}

TEST_F(StartupTest, AnyOtherVariantShowsTheMainScreen) {
  AddLevel({{5, 1, 400}});
  Start();
  Run(1.0f);
  EXPECT_TRUE(IsOpen(EView::MAIN));
  EXPECT_FALSE(IsOpen(EView::LOADING));
  EXPECT_FALSE(IsOpen(EView::GAME));
  EXPECT_EQ(ApiCalls("InitTokens", {}), 1);
}

TEST_F(StartupTest, TheStepsBarLightsItsMarksAsTheStepsGo) {
  SetSettings({{"_steps", 10}});
  AddLevel({{5, 1, 100000}});
  Start();
  PlayFromMain();
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false}));
  // The bar is set with the steps used before each burst: 1 - 5/10 = 0.5 lights the third mark.
  for (int i = 0; i < 6; ++i)
    ShootAndStop();
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true}));
  for (int i = 0; i < 2; ++i)
    ShootAndStop();  // 1 - 7/10 = 0.3: not yet the second
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true}));
  ShootAndStop();  // 1 - 8/10
  EXPECT_EQ(Marks(), (std::vector<bool>{false, true, true}));
}

TEST_F(StartupTest, ProgressSurvivesANewSceneOnTheSameDataFolder) {
  testing::TempFolder folder("salvo-flow-progress");
  const std::filesystem::path& dir = folder.path();
  AddLevel({{5, 4, 1}});
  AddLevel({{5, 4, 1}});
  AddLevel({{5, 4, 1}});
  stores = OpenPlayerStores(dir);
  Start(true);
  PlayFromMain();
  Shoot({0.0f, 1.5f});
  ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::WIN); }, 20.0f));

  // A new engine, stores opened again from the folder.
  game = {};
  engine.reset();
  stores = {};
  stores = OpenPlayerStores(dir);
  Start(true);
  EXPECT_EQ(Storage().CurrentLevel(), 2);
  EXPECT_EQ(Storage().GetLevelStars(1), 3);
  EXPECT_EQ(Storage().Stars(), 3);
  PlayFromMain();
  EXPECT_EQ(Context().CurrentLevel(), 2);
  engine.reset();
  stores = {};
}

TEST_F(StartupTest, AStoredLevelPastAShrunkCatalogueIsPlayedAsItsLastLevelAndKept) {
  testing::TempFolder folder("salvo-flow-shrunk");
  const std::filesystem::path& dir = folder.path();
  // Twenty layouts: without the optional block of fifteen the catalogue has five levels.
  for (int i = 0; i < 20; ++i)
    AddLevel({{5, 4, 1}});
  auto startScene = [&](bool newLevels) {
    game = {};
    engine.reset();
    stores = {};
    stores = OpenPlayerStores(dir);
    remote->booleans[Remote::IS_NEW_LEVELS_KEY] = newLevels;
    Start(true);
  };
  startScene(true);
  Storage().SetCurrentLevel(12);

  startScene(false);
  ASSERT_EQ(Context().LevelsCount(), 5);
  PlayFromMain();
  EXPECT_EQ(Context().CurrentLevel(), 5);
  EXPECT_GT(Bricks().LevelBricksCount(), 0);
  Shoot({0.0f, 1.5f});
  ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::WIN); }, 20.0f));
  EXPECT_EQ(Storage().GetLevelStars(5), 3);
  EXPECT_TRUE(HasEvent("won_lvl_5"));
  EXPECT_EQ(Storage().CurrentLevel(), 12);

  // Every start plays the last level again, and the place comes back with the full catalogue.
  startScene(false);
  PlayFromMain();
  EXPECT_EQ(Context().CurrentLevel(), 5);
  startScene(true);
  PlayFromMain();
  EXPECT_EQ(Context().CurrentLevel(), 12);
  engine.reset();
  stores = {};
}

}  // namespace
}  // namespace salvo::testing
