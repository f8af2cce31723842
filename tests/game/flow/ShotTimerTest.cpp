// The per-shot game timer through the real scene: slow balls, one a second, fired straight up
// into an empty column, touch no brick and keep the burst going for longer than its offers
// take, so the seconds of the speed-up offer and of the stop-balls hint can be read off the
// game clock.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "field/Ball.h"
#include "field/StopBallsHintView.h"
#include "game/flow/GameSceneFixture.h"
#include "screens/GameView.h"

namespace salvo::testing {
namespace {

constexpr float SLOW = 1.0f;  // world units a second, the slowest the settings allow

class ShotTimerTest : public GameSceneFixture {
 protected:
  void StartSlow(int ballsPerShot = 50) {
    SetSettings(
        {{"_ballSpeed", SLOW}, {"_ballsPerShot", ballsPerShot}, {"_generationPeriod", 1.0}});
    AddLevel({{1, 2, 100000}});  // out of the way of a shot straight up
    Start();
    PlayFromMain();
  }
  // Fires straight up; the timer starts with the release.
  void FireUp() {
    WaitForAiming();
    const int before = Context().UsedSteps();
    Drag(FieldGeometry(resources.configs.BlockSize()).CellCentre(5, 8));
    ASSERT_GT(Context().UsedSteps(), before);
    fired = engine->time.GameTime();
  }
  // Runs until `seconds` of game time after the release.
  void RunTo(double seconds) {
    const double left = fired + seconds - engine->time.GameTime();
    ASSERT_GT(left, 0.0);
    Run(static_cast<float>(left));
  }
  engine::Image* Popup() const {
    engine::GameObject* popup =
        FindChild(game.views->GetView<GameView>(EView::GAME)->gameObject(), "Speed Boost Popup");
    return popup ? popup->GetComponent<engine::Image>() : nullptr;
  }
  bool Boosted() const { return Popup() && Popup()->gameObject().ActiveInHierarchy(); }
  // The fastest ball in flight (those fired after a boost fly at the normal speed); -1: none.
  float BallSpeed() const {
    float speed = -1.0f;
    for (const auto& ball : Balls().Balls())
      if (ball) speed = std::max(speed, ball->Speed());
    return speed;
  }
  bool HintPlaying() const { return game.abilities->GetStopBallsHintView()->IsPlaying(); }

  double fired = 0.0;
};

TEST_F(ShotTimerTest, TheFixedScheduleBoostsFromTheTenthSecondToTheTwelfth) {
  remote->booleans[Remote::IS_NEW_SPEED_UP_ANIMATION_KEY] = false;
  StartSlow();
  FireUp();
  RunTo(9.5);
  EXPECT_FALSE(Boosted());
  EXPECT_FLOAT_EQ(BallSpeed(), SLOW);
  RunTo(10.5);
  EXPECT_TRUE(Boosted());
  EXPECT_FLOAT_EQ(BallSpeed(), 2.0f * SLOW);
  RunTo(11.5);
  EXPECT_TRUE(Boosted());
  EXPECT_FLOAT_EQ(BallSpeed(), 2.0f * SLOW);
  RunTo(12.5);
  EXPECT_FALSE(Boosted());
  EXPECT_FLOAT_EQ(BallSpeed(), SLOW);
}

// With no contact the stall count reaches two at the seventh second: the boost comes then,
// once, and its blink runs on undisturbed.
TEST_F(ShotTimerTest, TheStallRuleBoostsOnceAtTheSeventhSecondWhenNoBallTouchesABrick) {
  StartSlow();
  FireUp();
  RunTo(6.5);
  EXPECT_FALSE(Boosted());
  EXPECT_FLOAT_EQ(BallSpeed(), SLOW);
  RunTo(7.5);
  EXPECT_TRUE(Boosted());
  EXPECT_FLOAT_EQ(BallSpeed(), 2.0f * SLOW);
  // The blink: clear in 1 s, back in 1 s. Shown again at the eighth second, it would be
  // fading out again at 8.9 s instead of nearly back.
  RunTo(8.9);
  ASSERT_TRUE(Boosted());
  EXPECT_GT(Popup()->Alpha(), 0.5f);
  RunTo(9.5);
  EXPECT_TRUE(Boosted());
  // The shot's end takes the offer away with it.
  ClickStopBalls();
  ASSERT_TRUE(RunUntil([&] { return Balls().Balls().empty() && Balls().CannonCanShoot(); }));
  EXPECT_FALSE(Boosted());
}

// Few balls in flight count only from the eighth second on; the stall rule comes first.
TEST_F(ShotTimerTest, AFewBallsDoNotBoostBeforeTheStallRule) {
  StartSlow(3);
  FireUp();
  RunTo(1.5);
  EXPECT_FALSE(Boosted());
  RunTo(6.5);
  EXPECT_FALSE(Boosted());
  RunTo(7.5);
  EXPECT_TRUE(Boosted());
}

TEST_F(ShotTimerTest, TheStopBallsHintComesAtTheTenthSecondOfALongBurst) {
  StartSlow();
  FireUp();
  RunTo(9.5);
  EXPECT_FALSE(HintPlaying());
  RunTo(10.5);
  EXPECT_TRUE(HintPlaying());
}

// The timer stops with the shot: the hint is never offered while the player aims.
TEST_F(ShotTimerTest, AfterAShortShotTheHintDoesNotComeWhileThePlayerAims) {
  AddLevel({{1, 2, 100000}});
  Start();
  PlayFromMain();
  Shoot(FieldGeometry(resources.configs.BlockSize()).CellCentre(5, 8));
  Run(12.0f);
  EXPECT_FALSE(HintPlaying());
  EXPECT_FALSE(Boosted());
}

}  // namespace
}  // namespace salvo::testing
