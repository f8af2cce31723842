// The shot cycle of a level, driven through the real scene with drags.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "field/Ball.h"
#include "game/flow/GameSceneFixture.h"

namespace salvo::testing {
namespace {

using engine::Vec2;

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

// The cannon moves to where the first ball of a shot came back, not to where a later one did:
// here the first ball breaks a brick and comes down on its own line, and the later ones fly on
// past the gap and come down elsewhere.
TEST_F(ShotCycleTest, TheCannonMovesToWhereTheFirstBallOfTheShotCameBack) {
  std::vector<TestBrick> bricks;
  for (int column = 0; column < 11; ++column)
    bricks.push_back({static_cast<float>(column), 5, 1});
  bricks.push_back({10, 0, 100000});
  AddLevel(bricks);
  Start();
  PlayFromMain();
  std::vector<Vec2> landings;
  Balls().OnBallHitEndPanel.Add(engine::HandlerId::Key(this),
                                [&](Vec2 at) { landings.push_back(at); });
  for (Vec2 target : {Vec2{1.0f, 3.0f}, Vec2{-1.5f, 3.0f}}) {
    landings.clear();
    Shoot(target);
    ASSERT_FALSE(landings.empty());
    const float first = std::clamp(landings.front().x, -CannonView::BALL_SPAWN_RADIUS,
                                   CannonView::BALL_SPAWN_RADIUS);
    const float last = std::clamp(landings.back().x, -CannonView::BALL_SPAWN_RADIUS,
                                  CannonView::BALL_SPAWN_RADIUS);
    ASSERT_GT(std::fabs(first - last), 0.05f) << "the case needs balls that come back apart";
    EXPECT_NEAR(Cannon().CannonWrap()->transform().Position().x, first, 1e-3f);
  }
}

// However the drag gets there, a release aimed below the cannon fires nothing: the drag is
// dropped on the move that turns the aim to the floor, not one move later. Each case is a
// drag's moves (from the cannon), released at its last one; an empty move list holds still.
TEST_F(ShotCycleTest, ADragThatEndsAimedAtTheFloorFiresNothing) {
  AddLevel({{5, 2, 100000}});
  Start();
  PlayFromMain();
  engine::Camera& camera = *game.field.camera;
  struct Case {
    const char* name;
    std::vector<std::vector<Vec2>> drags;  // one after another, the last one is checked
  };
  const std::vector<Case> cases = {
      {"up, then once straight down", {{{0.0f, 2.0f}, {0.0f, 3.0f}, {0.0f, -1.0f}}}},
      {"up, then once down and aside", {{{1.0f, 2.0f}, {-1.5f, -0.6f}}}},
      {"once straight down", {{{0.0f, -1.0f}}}},
      {"a second drag after a dropped one",
       {{{0.0f, 2.0f}, {0.0f, -1.0f}, {0.0f, -1.2f}}, {{0.3f, -1.0f}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaitForAiming();
    const int before = Context().UsedSteps();
    const Vec2 cannon = TouchZone().CannonTransform()->Position();
    for (const std::vector<Vec2>& moves : c.drags) {
      Pointer(engine::PointerEvent::Type::Down,
              camera.WorldToScreenPoint(cannon + Vec2{0.0f, 1.5f}));
      for (Vec2 move : moves)
        Pointer(engine::PointerEvent::Type::Move, camera.WorldToScreenPoint(cannon + move));
      Pointer(engine::PointerEvent::Type::Up, camera.WorldToScreenPoint(cannon + moves.back()));
      Run(0.2f);
    }
    EXPECT_EQ(Context().UsedSteps(), before);
    EXPECT_TRUE(Balls().Balls().empty());
    EXPECT_FALSE(TouchZone().BlockDragging());
    // A fault that fired must not spill into the next case.
    ASSERT_TRUE(RunUntil([&] { return Balls().Balls().empty() && Balls().CannonCanShoot(); }));
  }
  // The aim is free again: a drag upwards fires.
  const int before = Context().UsedSteps();
  Shoot({0.0f, 3.0f});
  EXPECT_EQ(Context().UsedSteps(), before + 1);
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
