// One player's session from a fresh data folder to a second launch, every step taken with the
// mouse as the window delivers it: play and win level 1, replay it from the levels list using
// every ability and the recall button, pause, switch sound and music off in the settings, lose
// the next level on steps and continue, quit; then launch again and find the same progress.
#include <string>

#include "field/SpriteButton.h"
#include "game/flow/GameSceneFixture.h"
#include "screens/LevelsListView.h"
#include "screens/ToggleView.h"

namespace salvo::testing {
namespace {

class PlayerPathTest : public GameSceneFixture {
 protected:
  SpriteButton* AbilityButton(EAbility ability) const {
    return game.abilities->AbilitiesButtons().at(static_cast<size_t>(ability));
  }
  // Clicks an ability button once it has popped in, and lets its press animation end.
  void ClickAbility(EAbility ability) {
    SpriteButton* button = AbilityButton(ability);
    ASSERT_TRUE(RunUntil(
        [button] {
          return button->gameObject().ActiveInHierarchy() &&
                 button->transform().LocalScale().x >= 0.5f * AbilitiesButtonsView::SHOWN_SCALE;
        },
        2.0f))
        << "ability button " << static_cast<int>(ability) << " is not offered";
    TapWorld(button->transform());
    Run(0.6f);
  }
  int Toughness() const {
    int sum = 0;
    for (const auto& brick : Bricks().LevelBricks())
      if (brick) sum += brick->Toughness;
    return sum;
  }
  void WaitForWinAndClose() {
    ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::WIN); }, 20.0f));
    WinView* win = game.views->GetView<WinView>(EView::WIN);
    ASSERT_TRUE(RunUntil([&] { return !win->IsRevealing(); }, 20.0f));
    Run(0.5f);
    Tap(ButtonOf(EView::WIN, "Close Button"));
    ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::MAIN) && !IsOpen(EView::WIN); }, 3.0f));
    Run(0.5f);
  }
  LevelsListView& List() const { return *game.views->GetView<LevelsListView>(EView::LEVELS); }
  void OpenLevelsList() {
    ASSERT_TRUE(IsOpen(EView::MAIN));
    Tap(ButtonOf(EView::MAIN, "Levels Button"));
    ASSERT_TRUE(IsOpen(EView::LEVELS));
    ASSERT_TRUE(RunUntil(
        [&] {
          return List().LevelItems().size() == resources.content.LevelsConst().size() &&
                 !IsOpen(EView::LOADING);
        },
        5.0f));
    Run(0.5f);
  }
  engine::Button* Tile(int level) const {
    return List().LevelItems().at(static_cast<size_t>(level - 1))->LevelItemButton();
  }
  ToggleView* Switch(EView view, const std::string& row) const {
    engine::GameObject* object = FindChild(game.views->GetView<BaseView>(view)->gameObject(), row);
    return object ? object->GetComponentInChildren<ToggleView>() : nullptr;
  }
};

TEST_F(PlayerPathTest, AFreshPlayerPlaysThroughTheGameAndFindsTheSameProgressNextLaunch) {
  testing::TempFolder folder("salvo-player-path");
  // The shipped first start: level 1 opens at once.
  remote->longs[Remote::FIRST_START_VARIANT_KEY] = 0;
  SetSettings({{"_steps", 4}});
  // Straight above the cannon: a burst fired straight up hits it once a ball.
  AddLevel({{5, 4, 8}});
  AddLevel({{5, 2, 100000}});
  AddLevel({{5, 4, 1}});
  stores = OpenPlayerStores(folder.path());
  Start(true);

  // Level 1, straight from the launch: aim by dragging, release, and win.
  WaitForAiming();
  EXPECT_EQ(Context().CurrentLevel(), 1);
  Drag(FieldGeometry(resources.configs.BlockSize()).CellCentre(5, 4));
  ASSERT_EQ(Context().UsedSteps(), 1) << "the drag did not fire";
  WaitForWinAndClose();
  EXPECT_EQ(Storage().CurrentLevel(), 2);
  const int starsOfLevel1 = Storage().GetLevelStars(1);
  EXPECT_GE(starsOfLevel1, 1);
  EXPECT_FALSE(Storage().IsFirstEntrance());

  // The levels list from the main screen: level 1 is passed, pick it again.
  OpenLevelsList();
  EXPECT_EQ(List().LevelItems().size(), 3u);
  Tap(Tile(1));
  WaitForAiming();
  EXPECT_EQ(Context().CurrentLevel(), 1);
  EXPECT_FALSE(IsOpen(EView::LEVELS));

  // Every ability by its button, and the recall button during a shot.
  const float panelStart = PanelY();
  ShootAndStop();  // the recall button ends the shot; the panel rises once
  ASSERT_GT(PanelY(), panelStart + 0.01f);
  ClickAbility(EAbility::LINE_DOWN);
  Run(0.5f);  // the panel slides back down
  EXPECT_NEAR(PanelY(), panelStart, 1e-3f);
  const int before = Toughness();
  ClickAbility(EAbility::DEVIDE_NUMBER_TWICE);
  EXPECT_LT(Toughness(), before);
  ASSERT_FALSE(Bricks().LevelBricks().empty()) << "halving should leave the brick standing";
  ClickAbility(EAbility::INCREASE_BALLS_PLUS_50);
  EXPECT_EQ(Balls().Burst(), GameSceneContext::INCREASE_BALLS_AMOUNT);
  ShootAndStop();
  EXPECT_EQ(Balls().Burst(), GameSceneContext::NORMAL_BURST);

  // Pause freezes the game; resume goes on.
  Tap(ButtonOf(EView::GAME, "Pause Button"));
  ASSERT_TRUE(IsOpen(EView::PAUSE));
  Run(0.3f);
  EXPECT_EQ(engine->time.TimeScale(), 0.0f);
  Tap(ButtonOf(EView::PAUSE, "Play Button"));
  ASSERT_TRUE(RunUntil([&] { return !IsOpen(EView::PAUSE); }, 2.0f));
  EXPECT_GT(engine->time.TimeScale(), 0.0f);

  // The bomb, fired at the brick, breaks it: the replay is won.
  ClickAbility(EAbility::BOMB);
  EXPECT_EQ(Balls().Burst(), 1);
  EXPECT_EQ(Cannon().Type(), ECannon::BOMB);
  WaitForAiming();
  Drag(FieldGeometry(resources.configs.BlockSize()).CellCentre(5, 4));
  WaitForWinAndClose();
  EXPECT_EQ(Storage().CurrentLevel(), 2);  // a replay moves nothing on
  EXPECT_GE(Storage().GetLevelStars(1), starsOfLevel1);
  const int stars = Storage().Stars();

  // The settings from the main screen: both switches off.
  Tap(ButtonOf(EView::MAIN, "Settings Button"));
  ASSERT_TRUE(IsOpen(EView::SETTINGS));
  Run(0.4f);
  ToggleView* sound = Switch(EView::SETTINGS, "Sound");
  ToggleView* music = Switch(EView::SETTINGS, "Music");
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(music, nullptr);
  Tap(sound->Button());
  Run(0.4f);
  Tap(music->Button());
  Run(0.4f);
  EXPECT_EQ(Storage().Sound(), 0);
  EXPECT_EQ(Storage().Music(), 0);
  Tap(ButtonOf(EView::SETTINGS, "Close Button"));
  ASSERT_TRUE(RunUntil([&] { return !IsOpen(EView::SETTINGS); }, 2.0f));
  Run(0.4f);

  // Level 2 is lost on steps; the continue gives five more.
  Tap(ButtonOf(EView::MAIN, "Play Button"));
  WaitForAiming();
  EXPECT_EQ(Context().CurrentLevel(), 2);
  for (int i = 0; i < 4 && !IsOpen(EView::FAIL); ++i)
    ShootAndStop();
  ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::FAIL); }, 2.0f));
  EXPECT_EQ(Context().LostVariant(), ELostVariant::FINISHED_STEPS);
  Run(0.5f);
  Tap(game.views->GetView<FailView>(EView::FAIL)->FreeContinueButton());
  Run(1.0f);
  EXPECT_FALSE(IsOpen(EView::FAIL));
  EXPECT_TRUE(IsOpen(EView::GAME));
  EXPECT_EQ(Context().TotalSteps() - Context().UsedSteps(), 5);
  WaitForAiming();

  // Quit: the window closes with the level on screen.
  engine->Quit();
  engine->Frame(DT);
  game = {};
  sdl.reset();
  engine.reset();
  stores = {};

  // The next launch on the same folder: the main screen, the same progress and switches.
  stores = OpenPlayerStores(folder.path());
  Start(true);
  EXPECT_TRUE(IsOpen(EView::MAIN));
  EXPECT_FALSE(Storage().IsFirstEntrance());
  EXPECT_EQ(Storage().CurrentLevel(), 2);
  EXPECT_EQ(Storage().Stars(), stars);
  EXPECT_GE(Storage().GetLevelStars(1), starsOfLevel1);
  EXPECT_EQ(Storage().Sound(), 0);
  EXPECT_EQ(Storage().Music(), 0);
  OpenLevelsList();
  Tap(Tile(3));  // still closed
  Run(0.3f);
  EXPECT_TRUE(IsOpen(EView::LEVELS));
  Tap(Tile(2));
  WaitForAiming();
  EXPECT_EQ(Context().CurrentLevel(), 2);
  game = {};
  sdl.reset();
  engine.reset();
  stores = {};
}

}  // namespace
}  // namespace salvo::testing
