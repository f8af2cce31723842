// Win and loss of a level through the real scene: the last burst, loss reasons, stars, the
// level advance, the replayed level's buttons, the continue and the restart telemetry.
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/flow/GameSceneFixture.h"
#include "screens/GameProgressBar.h"
#include "screens/GameView.h"
#include "screens/LevelsListView.h"

namespace salvo::testing {
namespace {

// One brick straight above the cannon: the first ball breaks it.
const std::vector<TestBrick> kEasy = {{5, 4, 1}};
// Far too strong to break.
const std::vector<TestBrick> kHard = {{5, 2, 100000}};

// Wins come from a real shot and its simulation, while a panel loss is raised directly through the
// bricks' own event, so a test can lose at any step count without first bringing the panel up to a
// brick.
class OutcomeTest : public GameSceneFixture {
 protected:
  // Needs a layout that one burst fired straight up can clear. It waits for the win screen and
  // then for its reveal to end, so a caller can tap the screen's buttons straight after. A failed
  // ASSERT here returns from this helper only, not from the calling test.
  void WinCurrentLevel() {
    Shoot({0.0f, 1.5f});
    ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::WIN); }, 20.0f));
    WinView* win = game.views->GetView<WinView>(EView::WIN);
    ASSERT_TRUE(RunUntil([&] { return !win->IsRevealing(); }, 20.0f));
    Run(0.5f);
  }
  // Uses no step and does not move the panel, so it can be called again on a level already lost to
  // see how a second reason combines with the first.
  void LoseByBottomPanel() {
    Bricks().OnBrickHitBottom.Invoke(ELostVariant::BOTTOM_PANEL);
    Run(0.3f);
  }
};

TEST_F(OutcomeTest, TheLastStepWithBricksLeftLosesByFinishedSteps) {
  SetSettings({{"_steps", 1}});
  AddLevel(kHard);
  Start();
  PlayFromMain();
  Shoot({0.0f, 1.5f});
  EXPECT_TRUE(IsOpen(EView::FAIL));
  EXPECT_EQ(Context().LostVariant(), ELostVariant::FINISHED_STEPS);
  EXPECT_EQ(ApiCalls("SendFailType", {"1", "step_error"}), 1);
  EXPECT_EQ(ApiCalls("SendLevelFinish", {"1", "lose"}), 1);
  EXPECT_TRUE(HasEvent("lose_lvl_1"));
}

TEST_F(OutcomeTest, BreakingTheLastBrickOnTheLastStepWinsWithNoLossAfter) {
  SetSettings({{"_steps", 1}});
  AddLevel(kEasy);
  AddLevel(kEasy);
  Start();
  PlayFromMain();
  WinCurrentLevel();
  EXPECT_TRUE(IsOpen(EView::WIN));
  EXPECT_FALSE(IsOpen(EView::FAIL));
  EXPECT_EQ(Context().LostVariant(), ELostVariant::NONE);
  EXPECT_FALSE(HasEvent("lose_lvl_1"));
  // The budget is 1 and the shot used it, so 1 - 1 = 0 steps are left and the win earns one star,
  // against three stars with 24 steps left.
  EXPECT_EQ(Storage().GetLevelStars(1), 1);  // no step left
}

TEST_F(OutcomeTest, LossReportsCombineByStepsLeftAndTheWarningDistance) {
  AddLevel(kHard);
  Start();
  PlayFromMain();
  // The bottom panel twice with 2 steps left: both reasons.
  for (int i = 0; i < 23; ++i)
    ShootAndStop();
  // No step setting is made here, so the default budget of 25 applies: 25 - 23 = 2. The loop count
  // has to follow if that default changes.
  ASSERT_EQ(Context().TotalSteps() - Context().UsedSteps(), 2);
  // The first report stands alone because steps remain. The second finds a panel loss already
  // recorded and turns it into the combined reason.
  LoseByBottomPanel();
  EXPECT_EQ(Context().LostVariant(), ELostVariant::BOTTOM_PANEL);
  LoseByBottomPanel();
  EXPECT_EQ(Context().LostVariant(), ELostVariant::BOTTOM_PANEL_AND_FINISHED_STEPS);
  // The loss telemetry went once, as a line error.
  EXPECT_EQ(ApiCalls("SendFailType", {"1", "line_error"}), 1);
  EXPECT_EQ(ApiCalls("SendLevelFinish", {"1", "lose"}), 1);
}

TEST_F(OutcomeTest, StepsLostThenABrickOnThePanelInTheWarningZoneIsBothAndTheContinueGivesBoth) {
  SetSettings({{"_steps", 1}});
  AddLevel(kHard);
  Start();
  PlayFromMain();
  Shoot({0.0f, 1.5f});
  ASSERT_EQ(Context().LostVariant(), ELostVariant::FINISHED_STEPS);
  // The level is already lost on steps, and the warning state is raised before the hit so that the
  // panel report finds both conditions in place.
  Bricks().OnChangeWarningDistanceState.Invoke(true);
  LoseByBottomPanel();
  EXPECT_EQ(Context().LostVariant(), ELostVariant::BOTTOM_PANEL_AND_FINISHED_STEPS);
  float panel = PanelY();
  Tap(game.views->GetView<FailView>(EView::FAIL)->FreeContinueButton());
  Run(1.0f);
  EXPECT_TRUE(IsOpen(EView::GAME));
  // The single step was spent, so all five remaining steps come from the continue.
  EXPECT_EQ(Context().TotalSteps() - Context().UsedSteps(), 5);
  EXPECT_LE(PanelY(), panel);  // moved down, as far as it had risen (once)
  EXPECT_TRUE(HasEvent("continue_lvl_1"));
  // A loss for both reasons is expected under the line error name.
  EXPECT_TRUE(HasEvent("continue_lvl_1_line_error"));
}

// The parameter is how long the continue button is held; 0 stands for a plain tap.
class MoveDownPlatform : public OutcomeTest, public ::testing::WithParamInterface<float> {};

// The panel rises into a brick shot by shot; the fail screen's "Move down platform", clicked
// quickly or held, takes the player back to the field with the panel three steps lower.
TEST_P(MoveDownPlatform, TheContinueClickClosesTheFailScreenAndLowersThePanel) {
  remote->longs[Remote::FIRST_LEVEL_MOVE_UP_BOTTOM_PERCENT_KEY] = 100;  // one cell a shot
  // The brick is near enough for a panel rising one cell a shot to reach it within ten shots, well
  // inside the budget of 25, so the loss comes from the panel and not from the steps.
  AddLevel({{5, 12, 100000}});
  Start();
  PlayFromMain();
  for (int i = 0; i < 10 && !IsOpen(EView::FAIL); ++i)
    ShootAndStop();
  ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::FAIL); }, 2.0f));
  ASSERT_EQ(Context().LostVariant(), ELostVariant::BOTTOM_PANEL);
  Run(0.5f);
  FailView* fail = game.views->GetView<FailView>(EView::FAIL);
  ASSERT_EQ(fail->FailButtonTextLabel()->Text(), "Move down platform");
  // Taken after the loss and before the click, because the expected drop is measured from where
  // the panel stood when it met the brick.
  const float panel = PanelY();
  const float step = resources.configs.BlockSize();
  if (GetParam() > 0.0f)
    HoldScreen(ScreenOf(fail->FreeContinueButton()), GetParam());
  else
    Tap(fail->FreeContinueButton());
  Run(1.0f);
  EXPECT_FALSE(IsOpen(EView::FAIL));
  EXPECT_TRUE(IsOpen(EView::GAME));
  EXPECT_NEAR(PanelY(), panel - 3.0f * step, 1e-3f);
  EXPECT_EQ(Context().LostVariant(), ELostVariant::NONE);
  // The counter shows the steps this attempt has left, not the whole budget.
  EXPECT_EQ(game.views->GetView<GameView>(EView::GAME)->StepsNumberLabel()->Text(),
            std::to_string(Context().TotalSteps() - Context().UsedSteps()));
  // The field plays on from there.
  int before = Context().UsedSteps();
  ShootAndStop();
  EXPECT_EQ(Context().UsedSteps(), before + 1);
  // The new shot lifts the panel by one cell after a drop of three, which leaves it two cells
  // under the height where it lost, so no second loss follows.
  EXPECT_FALSE(IsOpen(EView::FAIL));
}

INSTANTIATE_TEST_SUITE_P(Clicks, MoveDownPlatform, ::testing::Values(0.0f, 0.4f),
                         [](const ::testing::TestParamInfo<float>& p) {
                           // Test names must be unique within a suite, so a second positive hold
                           // time would need a name of its own here.
                           return std::string(p.param > 0.0f ? "Held" : "Quick");
                         });

TEST_F(OutcomeTest,
       AContinueOfFiveStepsAfterAllTwentyFiveShowsFiveLeftAndTheBarAtTwentyOfTwentyFive) {
  AddLevel(kHard);
  Start();
  PlayFromMain();
  for (int i = 0; i < 25; ++i)
    ShootAndStop();
  ASSERT_TRUE(IsOpen(EView::FAIL));
  ASSERT_EQ(Context().LostVariant(), ELostVariant::FINISHED_STEPS);
  Tap(game.views->GetView<FailView>(EView::FAIL)->FreeContinueButton());
  Run(0.5f);
  EXPECT_EQ(Context().UsedSteps(), 20);
  EXPECT_EQ(Context().TotalSteps() - Context().UsedSteps(), 5);
  // What the player reads in the top bar, too.
  const engine::Label* steps = game.views->GetView<GameView>(EView::GAME)->StepsNumberLabel();
  ASSERT_NE(steps, nullptr);
  EXPECT_EQ(steps->Text(), "5");
  engine::Slider* slider = nullptr;
  for (const auto& root : game.scene->Roots())
    if (!slider) {
      std::vector<GameProgressBar*> bars;
      root->GetComponentsInChildren(bars, true);
      if (!bars.empty())
        slider = bars[0]->gameObject().GetComponentInChildren<engine::Slider>(true);
    }
  ASSERT_NE(slider, nullptr);
  EXPECT_NEAR(slider->Value(), 1.0f - 20.0f / 25.0f, 1e-4f);
  // The bar at 0.2 shows the two stars it has passed as lost, as it did before the loss: the
  // top bar never lights three stars over a one-star fill.
  int lost = 0;
  for (const auto& mark : slider->gameObject().Children())
    if (mark->Name() == "Star Mark" && mark->Children()[1]->ActiveSelf()) ++lost;
  EXPECT_EQ(lost, 2);
  EXPECT_EQ(ApiCalls("SendEventOnContinue", {"1", "step_error"}), 1);
  EXPECT_TRUE(HasEvent("continue_lvl_1_step_error"));
  EXPECT_EQ(Context().LostVariant(), ELostVariant::NONE);
}

TEST_F(OutcomeTest, AWinStoresItsStarsAndAdvancesTheStoredLevel) {
  AddLevel(kEasy);
  AddLevel(kEasy);
  // With a third level, level 2 is not the last one, so the next-level button plays it instead of
  // going home.
  AddLevel(kEasy);
  Start();
  PlayFromMain();
  WinCurrentLevel();
  EXPECT_EQ(Storage().GetLevelStars(1), 3);  // 24 steps left
  EXPECT_EQ(Storage().CurrentLevel(), 2);
  EXPECT_EQ(Context().CurrentLevel(), 2);
  EXPECT_TRUE(HasEvent("won_lvl_1"));
  EXPECT_TRUE(HasEvent("level1Passed"));
  EXPECT_EQ(ApiCalls("SendLevelFinish", {"1", "won"}), 1);
  // The next-level button plays level 2.
  Tap(game.views->GetView<WinView>(EView::WIN)->NextLevelButton());
  WaitForAiming();
  EXPECT_EQ(Context().CurrentLevel(), 2);
}

TEST_F(OutcomeTest, AnExplosionChainThatBreaksTheLastBricksWinsOnce) {
  // The ball breaks the middle exploding brick; its row takes the second exploding brick,
  // whose own row takes the last two ordinary bricks, all inside one chain.
  AddLevel({{4, 4, 50, EBrickType::EXPLOSION_HORIZONTAL},
            {5, 4, 1, EBrickType::EXPLOSION_HORIZONTAL},
            {6, 4, 50},
            {3, 4, 50}});
  // The extra levels give a win handled twice somewhere to show: the stored level would move past
  // 2, or a later level would gain stars.
  for (int i = 0; i < 4; ++i)
    AddLevel(kHard);
  Start();
  PlayFromMain();
  WinCurrentLevel();
  // HasEvent only tells whether an event was sent, so the events are counted here to catch a
  // duplicate.
  auto count = [&](const std::string& name) {
    std::vector<std::string> events = Events();
    return std::count(events.begin(), events.end(), name);
  };
  EXPECT_EQ(ApiCalls("SendLevelFinish", {"1", "won"}), 1);
  EXPECT_EQ(count("won_lvl_1"), 1);
  EXPECT_EQ(count("level1Passed"), 1);
  EXPECT_EQ(Storage().CurrentLevel(), 2);
  EXPECT_EQ(Context().CurrentLevel(), 2);
  EXPECT_EQ(Storage().GetLevelStars(1), 3);
  for (int level = 2; level <= 5; ++level)
    EXPECT_EQ(Storage().GetLevelStars(level), 0) << "level " << level;
  EXPECT_EQ(Context().LastPassedLevel(), 1);
}

TEST_F(OutcomeTest, TheNextLevelButtonOfTheSecondToLastLevelGoesHome) {
  AddLevel(kEasy);
  AddLevel(kEasy);
  Start();
  PlayFromMain();
  WinCurrentLevel();
  // Winning level 1 of 2 makes the last level the stored one, and from there the button leads to
  // the main screen instead of into a level.
  ASSERT_EQ(Storage().CurrentLevel(), 2);
  Tap(game.views->GetView<WinView>(EView::WIN)->NextLevelButton());
  Run(1.5f);
  EXPECT_TRUE(IsOpen(EView::MAIN));
  EXPECT_FALSE(IsOpen(EView::GAME));
}

TEST_F(OutcomeTest, AfterReplayingLevelThreeWithSevenStoredNextPlaysFourAndRestartPlaysSix) {
  for (int i = 0; i < 8; ++i)
    AddLevel(kEasy);
  Start();
  Storage().SetCurrentLevel(7);
  Storage().UpdateLevelInLevelList(Level(3, 3));
  // Raises the list's own event in place of a tap on a tile, which starts level 3 while level 7
  // stays stored.
  game.views->GetView<LevelsListView>(EView::LEVELS)->OnLevel.Invoke(3);
  WaitForAiming();
  ASSERT_EQ(Context().CurrentLevel(), 3);
  WinCurrentLevel();
  // A replay: no level telemetry, the stored level stays.
  EXPECT_FALSE(HasEvent("won_lvl_3"));
  EXPECT_EQ(ApiCalls("SendStartLvl", {"3"}), 0);
  EXPECT_EQ(Storage().CurrentLevel(), 7);
  // After the replay the context is back at the stored level 7, yet the next button below must
  // play 3 + 1 = 4, so its target follows the level just played and not this value.
  EXPECT_EQ(Context().CurrentLevel(), 7);
  Tap(game.views->GetView<WinView>(EView::WIN)->NextLevelButton());
  WaitForAiming();
  EXPECT_EQ(Context().CurrentLevel(), 4);

  WinCurrentLevel();
  Tap(game.views->GetView<WinView>(EView::WIN)->RestartButton());
  WaitForAiming();
  // Restart goes by the stored level, 7 - 1 = 6, and not by level 4, which was just won.
  EXPECT_EQ(Context().CurrentLevel(), 6);
}

TEST_F(OutcomeTest, RestartFromTheFailScreenIsReportedAndFromThePauseScreenIsNot) {
  SetSettings({{"_steps", 1}});
  AddLevel(kHard);
  Start();
  PlayFromMain();
  Shoot({0.0f, 1.5f});
  ASSERT_TRUE(IsOpen(EView::FAIL));
  Tap(game.views->GetView<FailView>(EView::FAIL)->RestartButton());
  WaitForAiming();
  EXPECT_EQ(ApiCalls("SendEventOnContinue", {"1", "again"}), 1);
  EXPECT_TRUE(HasEvent("restart_lvl_1"));

  // Clears the analytics events but not the recorded API calls. That is why the "again" count
  // below stays at 1 from the fail screen, and a report from the pause screen would make it 2.
  game.analytics->ClearSent();
  Tap(ButtonOf(EView::GAME, "Pause Button"));
  Run(0.3f);
  ASSERT_TRUE(IsOpen(EView::PAUSE));
  Tap(ButtonOf(EView::PAUSE, "Restart Button"));
  WaitForAiming();
  EXPECT_EQ(ApiCalls("SendEventOnContinue", {"1", "again"}), 1);
  EXPECT_FALSE(HasEvent("restart_lvl_1"));
  // Pausing stops the time scale, so a restart from the pause screen has to bring it back to 1 or
  // the new attempt would stand still.
  EXPECT_EQ(engine->time.TimeScale(), 1.0f);
}

}  // namespace
}  // namespace salvo::testing
