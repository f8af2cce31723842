// The strong player's copy of a shot: balls fly from the muzzle, bounce off walls, top and
// bricks, count contacts off the numbers and break special bricks' neighbours as the game does.
#include "flow/ShotPredictor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace salvo {
namespace {

constexpr float kCell = 0.432f;

ShotField::Block At(float column, float row, int number, EBrickType type = EBrickType::DEFAULT) {
  ShotField::Block b;
  b.centre = {(column - 5.0f) * kCell, (7.0f - row) * kCell};
  b.half = {kCell * 0.46f, kCell * 0.46f};
  b.number = number;
  b.type = type;
  return b;
}

ShotField Field(std::vector<ShotField::Block> bricks, int balls = 1) {
  ShotField f;
  f.bricks = std::move(bricks);
  f.balls = balls;
  return f;
}

const engine::Vec2 kMuzzle{0.0f, -3.8f};

struct Case {
  std::string name;
  ShotField field;
  float degrees;
  std::vector<int> numbers;  // expected numbers after the shot
  bool cleared;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PredictShotCases : public ::testing::TestWithParam<Case> {};

TEST_P(PredictShotCases, NumbersAfterTheShot) {
  const Case& c = GetParam();
  ShotOutcome out = PredictShot(c.field, kMuzzle, c.degrees, 20.0f);
  EXPECT_EQ(out.numbers, c.numbers);
  EXPECT_EQ(out.cleared, c.cleared);
}

INSTANTIATE_TEST_SUITE_P(
    Shots, PredictShotCases,
    ::testing::Values(
        // Straight up into a brick: one contact each way it is met, the ball comes back.
        Case{
            "StraightUpHitsTheBrickAbove", Field({At(5, 3, 5), At(0, 3, 5)}), 90.0f, {4, 5}, false},
        // Three balls, a brick of three: the third contact breaks it and clears the field.
        Case{"EveryBallCountsOneAndTheLastBreaksIt", Field({At(5, 3, 3)}, 3), 90.0f, {0}, true},
        // Aimed off to the left it misses the brick straight above, climbs to the top, comes
        // down and out: nothing is hit.
        Case{"AMissHitsNothing", Field({At(5, 3, 5), At(10, 3, 5)}), 100.0f, {5, 5}, false},
        // Off the left wall: the brick sits where the reflected path goes, not the direct one.
        Case{"BouncesOffTheWall", Field({At(1, 4, 5)}), 120.0f, {4}, false},
        // Breaking a horizontal explosive brick breaks its whole row and nothing else.
        Case{"ARowBreaksWithItsExplosiveBrick",
             Field({At(5, 5, 1, EBrickType::EXPLOSION_HORIZONTAL), At(0, 5, 50), At(10, 5, 50),
                    At(0, 2, 50)}),
             90.0f,
             {0, 0, 0, 50},
             false},
        // And a round one breaks its neighbours, whose own explosion goes on down the column.
        Case{"ChainsGoOn",
             Field({At(5, 5, 1, EBrickType::EXPLOSION_CIRCLE_R1),
                    At(6, 5, 40, EBrickType::EXPLOSION_VERTICAL), At(6, 1, 40), At(9, 1, 40)}),
             90.0f,
             {0, 0, 0, 40},
             false}),
    [](const ::testing::TestParamInfo<Case>& p) { return p.param.name; });

TEST(PredictShot, ATurningBladeIsWhereItWillBe) {
  // A slanted blade across the path, right of the ball: standing, it turns the ball away from
  // the brick above; turning fast, it stands on end beside the path by the time the ball
  // comes by. The horizon ends both before the ball comes back down.
  ShotField field = Field({At(5, 2, 5)});
  ShotField::Blade blade;
  blade.centre = {0.3f, 0.5f};
  blade.half = {0.56f, 0.043f};
  blade.angle = -20.0f;
  blade.turn = 0.0f;
  field.blades.push_back(blade);
  EXPECT_EQ(PredictShot(field, kMuzzle, 90.0f, 0.42f).numbers, std::vector<int>{5});
  field.blades[0].turn = 400.0f;
  EXPECT_EQ(PredictShot(field, kMuzzle, 90.0f, 0.42f).numbers, std::vector<int>{4});
}

TEST(PredictShot, StopsAtTheHorizonAndSaysHowLong) {
  // A ball still out at the horizon ends the prediction there.
  ShotField field = Field({At(5, 3, 9999)}, 1);
  ShotOutcome out = PredictShot(field, kMuzzle, 90.0f, 0.5f);
  EXPECT_NEAR(out.seconds, 0.5f, 0.03f);
  ShotOutcome empty = PredictShot(Field({At(0, 0, 5)}), kMuzzle, 90.0f, 20.0f);
  EXPECT_LT(empty.seconds, 2.0f) << "a ball that comes back ends the shot";
  EXPECT_EQ(empty.hits, 0);
}

}  // namespace
}  // namespace salvo
