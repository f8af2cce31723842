// The abilities and the stop-balls button through the real scene.
#include <ostream>
#include <string>
#include <vector>

#include "field/SpriteButton.h"
#include "field/StopBallsHintView.h"
#include "game/flow/GameSceneFixture.h"

namespace salvo::testing {
namespace {

class AbilitiesTest : public GameSceneFixture {
 protected:
  SpriteButton* AbilityButton(EAbility ability) const {
    return game.abilities->AbilitiesButtons().at(static_cast<size_t>(ability));
  }
  // Clicks the ability's button where the player sees it (held down for `hold` seconds, or a
  // quick click), then lets its press animation play out.
  void Use(EAbility ability, float hold = 0.0f) {
    SpriteButton* button = AbilityButton(ability);
    ASSERT_NE(button, nullptr);
    // Pressable once it has popped in far enough to be seen.
    ASSERT_TRUE(RunUntil(
        [button] {
          return button->gameObject().ActiveInHierarchy() &&
                 button->transform().LocalScale().x >= 0.5f * AbilitiesButtonsView::SHOWN_SCALE;
        },
        2.0f))
        << "the button is not offered";
    if (hold > 0.0f)
      HoldScreen(ScreenOfWorld(button->transform()), hold);
    else
      TapWorld(button->transform());
    Run(0.6f);
  }
  bool ButtonsShown() const {
    const auto& buttons = game.abilities->AbilitiesButtons();
    return !buttons.empty() && buttons[0]->gameObject().ActiveSelf();
  }
  Brick* BrickAt(float column, float row) {
    engine::Vec2 at = FieldGeometry(resources.configs.BlockSize()).CellCentre(column, row);
    for (const auto& brick : Bricks().LevelBricks())
      if (brick && engine::Vec2::Distance(brick->transform().Position(), at) < 0.05f)
        return brick.Get();
    return nullptr;
  }
};

TEST_F(AbilitiesTest, HalvingRoundsHalvesToEvenAndLeavesSpecialBricksAlone) {
  AddLevel({{1, 1, 1}, {3, 1, 3}, {5, 1, 5}, {7, 1, 2}, {9, 1, 9, EBrickType::EXPLOSION_VERTICAL}});
  Start();
  PlayFromMain();
  Use(EAbility::DEVIDE_NUMBER_TWICE);
  EXPECT_EQ(BrickAt(1, 1), nullptr);  // 1 -> 0 breaks
  ASSERT_NE(BrickAt(3, 1), nullptr);
  EXPECT_EQ(BrickAt(3, 1)->Toughness, 2);
  EXPECT_EQ(BrickAt(5, 1)->Toughness, 2);
  EXPECT_EQ(BrickAt(7, 1)->Toughness, 1);
  EXPECT_EQ(BrickAt(9, 1)->Toughness, 9);
  EXPECT_TRUE(ButtonsShown());  // back at once after halving
}

TEST_F(AbilitiesTest, HalvingTheLastOrdinaryBricksWinsAtOnce) {
  AddLevel({{3, 1, 1}, {7, 1, 1}});
  AddLevel({{3, 1, 1}});
  Start();
  PlayFromMain();
  Use(EAbility::DEVIDE_NUMBER_TWICE);
  EXPECT_TRUE(RunUntil([&] { return IsOpen(EView::WIN); }, 10.0f));
}

TEST_F(AbilitiesTest, LineDownBeforeAnyRiseMovesNothingAndBringsTheButtonsBack) {
  AddLevel({{5, 1, 400}});
  Start();
  PlayFromMain();
  float panel = PanelY();
  Use(EAbility::LINE_DOWN);
  EXPECT_FLOAT_EQ(PanelY(), panel);
  EXPECT_TRUE(ButtonsShown());
  // After one rise it moves one step back down.
  ShootAndStop();
  ASSERT_GT(PanelY(), panel);
  Use(EAbility::LINE_DOWN);
  Run(0.6f);
  EXPECT_NEAR(PanelY(), panel, 1e-3f);
}

TEST_F(AbilitiesTest, TheBombFiresOneBallBreaksAroundItAndLeavesThePanelWhereItIs) {
  AddLevel({{5, 3, 50}, {4, 3, 50}, {6, 3, 50}, {5, 2, 50}, {0, 0, 50}});
  Start();
  PlayFromMain();
  Use(EAbility::BOMB);
  EXPECT_EQ(Balls().Burst(), 1);
  EXPECT_EQ(Cannon().Type(), ECannon::BOMB);
  float panel = PanelY();
  Shoot(FieldGeometry(resources.configs.BlockSize()).CellCentre(5, 3));
  EXPECT_EQ(BrickAt(5, 3), nullptr);
  EXPECT_EQ(BrickAt(4, 3), nullptr);
  EXPECT_EQ(BrickAt(6, 3), nullptr);
  EXPECT_NE(BrickAt(0, 0), nullptr);  // far away
  EXPECT_FLOAT_EQ(PanelY(), panel);
  // The normal cannon is back for the next shot.
  EXPECT_EQ(Cannon().Type(), ECannon::BLACK);
  EXPECT_EQ(Balls().Burst(), GameSceneContext::NORMAL_BURST);
}

TEST_F(AbilitiesTest, AfterADoubleBurstTheCannonReadsFifty) {
  SetSettings({{"_ballsPerShot", 30}});
  AddLevel({{5, 1, 100000}});
  Start();
  PlayFromMain();
  Use(EAbility::INCREASE_BALLS_PLUS_50);
  EXPECT_EQ(Balls().Burst(), 100);
  EXPECT_EQ(Cannon().BallsCountLabel()->Text(), "X100");
  Shoot({0.0f, 2.0f});
  EXPECT_EQ(Balls().Burst(), 50);
  EXPECT_EQ(Cannon().BallsCountLabel()->Text(), "X50");
}

TEST_F(AbilitiesTest, StoppingTheBallsWhileTheHintPlaysStoresItsFlagAndOtherwiseNot) {
  AddLevel({{5, 1, 100000}});
  Start();
  PlayFromMain();
  StopBallsHintView* hint = game.abilities->GetStopBallsHintView();
  ASSERT_NE(hint, nullptr);
  ShootAndStop();
  EXPECT_FALSE(Storage().IsBallStopHintShown());

  WaitForAiming();
  Drag({2.0f, 3.0f});
  hint->Show();  // as the game timer offers it in a long burst
  ASSERT_TRUE(hint->IsPlaying());
  ClickStopBalls();
  EXPECT_TRUE(Storage().IsBallStopHintShown());
  EXPECT_FALSE(game.abilities->StopBallsGameObject()->ActiveSelf());
}

TEST_F(AbilitiesTest, AfterAStepLossTheButtonsStayOffTheFailScreenAndComeBackWithTheContinue) {
  SetSettings({{"_steps", 1}});
  AddLevel({{5, 1, 100000}});
  Start();
  PlayFromMain();
  ASSERT_TRUE(ButtonsShown());
  Shoot({0.0f, 2.0f});
  ASSERT_TRUE(IsOpen(EView::FAIL));
  EXPECT_FALSE(ButtonsShown());
  Tap(game.views->GetView<FailView>(EView::FAIL)->FreeContinueButton());
  Run(1.0f);
  ASSERT_TRUE(IsOpen(EView::GAME));
  EXPECT_TRUE(ButtonsShown());
  // They work as after any shot: the next one hides them and its end brings them back.
  Use(EAbility::INCREASE_BALLS_PLUS_50);
  EXPECT_FALSE(ButtonsShown());
  ShootAndStop();
  EXPECT_TRUE(ButtonsShown());
}

TEST_F(AbilitiesTest, WithTheSwitchOffTheButtonsStayHiddenAndTapsReachNoHandler) {
  remote->booleans[Remote::IS_ABILITIES_BUTTONS_KEY] = false;
  AddLevel({{5, 1, 400}});
  Start();
  PlayFromMain();
  EXPECT_FALSE(ButtonsShown());
  // A click where the button would be, and the event itself, change nothing.
  TapWorld(AbilityButton(EAbility::INCREASE_BALLS_PLUS_50)->transform());
  game.abilities->OnAbility.Invoke(EAbility::INCREASE_BALLS_PLUS_50);
  Run(0.6f);
  EXPECT_EQ(Balls().Burst(), resources.configs.BallsPerShot());
}

struct ClickCase {
  const char* name;
  EAbility ability;
  float hold;  // seconds the button is held; 0: press and release before one frame
};

void PrintTo(const ClickCase& c, std::ostream* os) {
  *os << c.name;
}

class AbilityClicks : public AbilitiesTest, public ::testing::WithParamInterface<ClickCase> {};

// Every ability button answers the mouse as the window delivers it, once per click.
TEST_P(AbilityClicks, AClickOnTheButtonUsesItsAbilityOnce) {
  const ClickCase& c = GetParam();
  AddLevel({{5, 1, 8}, {3, 1, 400}});
  Start();
  PlayFromMain();
  if (c.ability == EAbility::LINE_DOWN) ShootAndStop();  // something to move back down
  std::vector<EAbility> used;
  game.abilities->OnAbility.Add(engine::HandlerId::Key(this, 1), *game.abilities,
                                [&](EAbility a) { used.push_back(a); });
  float panel = PanelY();
  Use(c.ability, c.hold);
  EXPECT_EQ(used, std::vector<EAbility>{c.ability});
  switch (c.ability) {
    case EAbility::BOMB:
      EXPECT_EQ(Balls().Burst(), 1);
      EXPECT_EQ(Cannon().Type(), ECannon::BOMB);
      break;
    case EAbility::LINE_DOWN:
      EXPECT_LT(PanelY(), panel - 0.05f);
      break;
    case EAbility::DEVIDE_NUMBER_TWICE:
      ASSERT_NE(BrickAt(5, 1), nullptr);
      EXPECT_EQ(BrickAt(5, 1)->Toughness, 4);
      break;
    case EAbility::INCREASE_BALLS_PLUS_50:
      EXPECT_EQ(Balls().Burst(), GameSceneContext::INCREASE_BALLS_AMOUNT);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, AbilityClicks,
    ::testing::Values(ClickCase{"BombQuick", EAbility::BOMB, 0.0f},
                      ClickCase{"BombHeld", EAbility::BOMB, 0.3f},
                      ClickCase{"LineDownQuick", EAbility::LINE_DOWN, 0.0f},
                      ClickCase{"LineDownHeld", EAbility::LINE_DOWN, 0.3f},
                      ClickCase{"HalveQuick", EAbility::DEVIDE_NUMBER_TWICE, 0.0f},
                      ClickCase{"HalveHeld", EAbility::DEVIDE_NUMBER_TWICE, 0.3f},
                      ClickCase{"MoreBallsQuick", EAbility::INCREASE_BALLS_PLUS_50, 0.0f},
                      ClickCase{"MoreBallsHeld", EAbility::INCREASE_BALLS_PLUS_50, 0.3f}),
    [](const ::testing::TestParamInfo<ClickCase>& p) { return std::string(p.param.name); });

TEST_F(AbilitiesTest, AQuickOrHeldClickOnTheStopButtonDuringAShotRecallsTheBalls) {
  AddLevel({{5, 1, 100000}});
  Start();
  PlayFromMain();
  for (float hold : {0.0f, 0.3f}) {
    SCOPED_TRACE(hold);
    WaitForAiming();
    Drag({2.0f, 3.0f});
    engine::GameObject* stop = game.abilities->StopBallsGameObject();
    ASSERT_TRUE(RunUntil([&] { return stop->ActiveInHierarchy() && !Balls().Balls().empty(); }));
    if (hold > 0.0f)
      HoldScreen(ScreenOfWorld(stop->transform()), hold);
    else
      TapWorld(stop->transform());
    EXPECT_FALSE(stop->ActiveSelf());
    // The balls come home and the shot ends well before a burst of 50 could.
    EXPECT_TRUE(
        RunUntil([&] { return Balls().Balls().empty() && Balls().CannonCanShoot(); }, 3.0f));
  }
}

// The rate screen hides the touch zone and shows it again over the field: the buttons it
// covers stay pressable.
TEST_F(AbilitiesTest, TheButtonsStillTakeClicksAfterTheRateScreenHasComeAndGone) {
  remote->longs[Remote::RATE_MODAL_LEVEL_KEY] = 1;
  AddLevel({{5, 1, 8}, {3, 1, 400}});
  Start();
  PlayFromMain();
  ShootAndStop();
  ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::RATE); }, 3.0f));
  Run(0.5f);
  Tap(ButtonOf(EView::RATE, "Later Button"));
  ASSERT_TRUE(RunUntil(
      [&] { return !IsOpen(EView::RATE) && TouchZone().gameObject().ActiveSelf(); }, 3.0f));
  Run(0.5f);
  Use(EAbility::DEVIDE_NUMBER_TWICE);
  ASSERT_NE(BrickAt(5, 1), nullptr);
  EXPECT_EQ(BrickAt(5, 1)->Toughness, 4);
  // And a drag still aims and fires.
  int before = Context().UsedSteps();
  WaitForAiming();
  Drag({0.0f, 2.0f});
  EXPECT_EQ(Context().UsedSteps(), before + 1);
}

}  // namespace
}  // namespace salvo::testing
