// The shot cycle of a level, driven through the real scene with drags.
#include "game/flow/GameSceneFixture.h"

namespace salvo::testing {
namespace {

class ShotCycleTest : public GameSceneFixture {};

TEST_F(ShotCycleTest, ABurstCountsItsStepAtTheStartAndTheBottomPanelRisesAfterIt) {
  AddLevel({{5, 2, 400}, {3, 2, 400}});
  Start();
  PlayFromMain();
  float panel = PanelY();
  WaitForAiming();
  Drag({0.0f, 2.0f});
  // Counted when the burst starts, before the first ball is home.
  EXPECT_EQ(Context().UsedSteps(), 1);
  EXPECT_FALSE(Balls().CannonCanShoot());
  EXPECT_TRUE(TouchZone().BlockDragging());
  ASSERT_TRUE(RunUntil([&] { return Balls().Balls().empty() && Balls().CannonCanShoot(); }));
  Run(0.5f);
  // Level 1 rises by the first-level percent (25) of a block.
  EXPECT_NEAR(PanelY() - panel, 0.432f * 0.25f, 1e-3f);
  EXPECT_FALSE(TouchZone().BlockDragging());
  std::vector<std::string> events = Events();
  auto at = [&](const std::string& e) {
    return std::find(events.begin(), events.end(), e) - events.begin();
  };
  EXPECT_LT(at("start_level"), at("start_lvl_1"));
  EXPECT_LT(at("start_lvl_1"), at("start_shooting_level_1_attempt_1"));
  EXPECT_LT(at("start_shooting_level_1_attempt_1"), static_cast<long>(events.size()));
}

}  // namespace
}  // namespace salvo::testing
