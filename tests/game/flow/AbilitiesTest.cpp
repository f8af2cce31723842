// The abilities and the stop-balls button through the real scene.
#include "field/SpriteButton.h"
#include "field/StopBallsHintView.h"
#include "game/flow/GameSceneFixture.h"

namespace salvo::testing {
namespace {

class AbilitiesTest : public GameSceneFixture {
 protected:
  void Use(EAbility ability) {
    game.abilities->OnAbility.Invoke(ability);
    Run(0.2f);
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
  game.abilities->OnStopBalls.Invoke();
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
  game.abilities->OnAbility.Invoke(EAbility::INCREASE_BALLS_PLUS_50);
  EXPECT_EQ(Balls().Burst(), resources.configs.BallsPerShot());
}

}  // namespace
}  // namespace salvo::testing
