// The shot cycle of a level, driven through the real scene with drags.
#include <cmath>
#include <ostream>

#include "field/Ball.h"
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

// A ball shot straight up at a brick bounces off the face the player sees: straight back down
// from a square brick, off sideways from one turned by 45 degrees (its lower left face).
struct TurnCase {
  float rotation;
  bool sideways;
};

void PrintTo(const TurnCase& c, std::ostream* os) {
  *os << "turned " << c.rotation;
}

class TurnedBrickTest : public GameSceneFixture, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnedBrickTest, ABallBouncesOffTheFaceThePlayerSees) {
  // Right of the cannon's line by a quarter cell, so the vertical shot meets a face.
  AddLevel({{5.25f, 4, 400, EBrickType::DEFAULT, GetParam().rotation}});
  Start();
  PlayFromMain();
  ASSERT_EQ(Bricks().LevelBricks().size(), 1u);
  Brick& brick = *Bricks().LevelBricks().front();
  const engine::Vec2 cannon = TouchZone().CannonTransform()->Position();
  ASSERT_NEAR(cannon.x, 0.0f, 1e-3f);
  Drag({cannon.x, brick.transform().Position().y});
  ASSERT_TRUE(RunUntil([&] { return brick.Toughness < 400; }, 5.0f));
  ASSERT_FALSE(Balls().Balls().empty());
  const engine::Vec2 v = Balls().Balls().front()->Rigidbody()->Velocity();
  if (GetParam().sideways) {
    EXPECT_LT(v.x, 0.0f);
    EXPECT_LT(std::fabs(v.y), std::fabs(v.x) * 0.2f) << v.x << ", " << v.y;
  } else {
    EXPECT_LT(v.y, 0.0f);
    EXPECT_LT(std::fabs(v.x), std::fabs(v.y) * 0.2f) << v.x << ", " << v.y;
  }
}

INSTANTIATE_TEST_SUITE_P(Bricks, TurnedBrickTest,
                         ::testing::Values(TurnCase{0.0f, false}, TurnCase{45.0f, true}));

}  // namespace
}  // namespace salvo::testing
