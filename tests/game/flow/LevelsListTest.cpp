// The levels list opened from the main screen the player's way: a click on LEVELS, the tiles
// filling in over the following frames, and a click on a tile playing its level.
#include <algorithm>

#include "game/flow/GameSceneFixture.h"
#include "screens/LevelsListView.h"

namespace salvo::testing {
namespace {

constexpr int kLevels = 12;

class LevelsListTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    for (int i = 0; i < kLevels; ++i)
      AddLevel({{5, 4, 1}});
  }
  LevelsListView& List() const { return *game.views->GetView<LevelsListView>(EView::LEVELS); }
  int Tiles() const {
    const auto& items = List().LevelItems();
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const auto& tile) { return tile.IsAlive(); }));
  }
  engine::Button* TileButton(int level) const {
    return List().LevelItems().at(static_cast<size_t>(level - 1))->LevelItemButton();
  }
  void OpenFromMain() {
    ASSERT_TRUE(IsOpen(EView::MAIN));
    Tap(ButtonOf(EView::MAIN, "Levels Button"));
    ASSERT_TRUE(IsOpen(EView::LEVELS));
  }
};

TEST_F(LevelsListTest, AClickOnLevelsOpensTheListAndItsTilesFillInOverTheFollowingFrames) {
  Start();
  OpenFromMain();
  // One tile every 0.015 s: never the whole list in the frame that opened it.
  int first = Tiles();
  EXPECT_GE(first, 1);
  EXPECT_LT(first, kLevels);
  std::vector<int> counts{first};
  ASSERT_TRUE(RunUntil(
      [&] {
        counts.push_back(Tiles());
        return Tiles() == kLevels;
      },
      2.0f));
  EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
  EXPECT_GT(
      std::count_if(counts.begin(), counts.end(), [&](int n) { return n > first && n < kLevels; }),
      0);
  EXPECT_EQ(TileButton(1)->gameObject().GetComponentInChildren<engine::Label>()->Text(), "1");
  EXPECT_EQ(TileButton(kLevels)->gameObject().GetComponentInChildren<engine::Label>()->Text(),
            std::to_string(kLevels));
}

TEST_F(LevelsListTest, ClickingTheCurrentTilePlaysItAndClosedTilesDoNothing) {
  Start();
  OpenFromMain();
  ASSERT_TRUE(RunUntil([&] { return Tiles() == kLevels && !IsOpen(EView::LOADING); }, 3.0f));
  Run(0.5f);
  Tap(TileButton(3));  // closed: still ahead of the player
  Run(0.3f);
  EXPECT_TRUE(IsOpen(EView::LEVELS));
  EXPECT_FALSE(IsOpen(EView::GAME));
  Tap(TileButton(1));
  WaitForAiming();
  EXPECT_EQ(Context().CurrentLevel(), 1);
  EXPECT_FALSE(IsOpen(EView::LEVELS));
}

TEST_F(LevelsListTest, ReopeningTheListAfterAWinShowsTheNextLevelAsCurrent) {
  Start();
  OpenFromMain();
  ASSERT_TRUE(RunUntil([&] { return Tiles() == kLevels && !IsOpen(EView::LOADING); }, 3.0f));
  Run(0.5f);
  Tap(TileButton(1));
  Shoot({0.0f, 1.5f});
  ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::WIN); }, 20.0f));
  ASSERT_TRUE(
      RunUntil([&] { return !game.views->GetView<WinView>(EView::WIN)->IsRevealing(); }, 20.0f));
  Run(0.5f);
  Tap(ButtonOf(EView::WIN, "Close Button"));
  ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::MAIN) && !IsOpen(EView::WIN); }, 3.0f));
  OpenFromMain();
  ASSERT_TRUE(RunUntil([&] { return !IsOpen(EView::LOADING); }, 3.0f));
  Run(0.5f);
  EXPECT_EQ(Tiles(), kLevels);  // made once
  Tap(TileButton(2));
  WaitForAiming();
  EXPECT_EQ(Context().CurrentLevel(), 2);
}

}  // namespace
}  // namespace salvo::testing
