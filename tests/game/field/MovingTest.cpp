/*
 * Tests objects that move by themselves: a waypoint walker, alone and on a brick, and the turning
 * obstacles. The walker tests set a path and speed and compare positions frame by frame, including
 * the turn at the end of the path and frozen axes. The obstacle tests instantiate kinds from the
 * fixture's templates, set speed and direction, then check the angle, the pinned spinner's answer
 * to a ball, and removal at the bottom line. Movement happens inside engine frames, so a position
 * is read after stepping.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/HingeJoint2D.h"
#include "field/DynamicObject.h"
#include "field/Moving.h"
#include "tests/game/field/FieldFixture.h"

namespace salvo::testing {
namespace {

using engine::Vec2;

class MovingTest : public FieldFixture {
 protected:
  // Returns a walker with no path yet. A test gives it one through SetMovingValue or leaves it
  // empty on purpose.
  Moving& MakeMover(Vec2 at) {
    engine::GameObject& object = scene.CreateObject("mover");
    object.transform().SetPosition(at);
    return object.AddComponent<Moving>();
  }
  static float X(const Moving& m) { return m.transform().LocalPosition().x; }
};

TEST_F(MovingTest, WalksThePathAndBackOneStepAtATime) {
  Moving& moving = MakeMover({0.0f, 0.0f});
  // At 2 units per second a step covers 0.04, so the unit-long path takes 25 steps.
  moving.SetMovingValue({{0, 0, 0}, {1, 0, 0}}, 2.0f, false, false, false);

  engine.Frame(kStep);  // already on the first waypoint: only the index moves on
  EXPECT_FLOAT_EQ(X(moving), 0.0f);
  EXPECT_EQ(moving.CurrentWaypoint(), 1);
  for (int i = 1; i <= 25; ++i) {
    engine.Frame(kStep);
    ASSERT_NEAR(X(moving), 0.04f * static_cast<float>(i), 1e-4f) << "step " << i;
  }
  // At the end the list turns round; the next step is spent on the waypoint just reached.
  EXPECT_EQ(moving.Waypoints().front(), (Vec3{1, 0, 0}));
  // The reversed list begins with the point the walker stands on, so this step covers no distance.
  // Without it the way back would already be at 0.96 here.
  engine.Frame(kStep);
  EXPECT_NEAR(X(moving), 1.0f, 1e-4f);
  engine.Frame(kStep);
  EXPECT_NEAR(X(moving), 0.96f, 1e-4f);
  // The remaining 0.96 takes 24 steps of 0.04.
  for (int i = 0; i < 24; ++i)
    engine.Frame(kStep);
  EXPECT_NEAR(X(moving), 0.0f, 1e-4f);
  EXPECT_EQ(moving.transform().LocalPosition().y, 0.0f);
}

TEST_F(MovingTest, FrozenAxesKeepTheBricksOwnCoordinate) {
  Moving& moving = MakeMover({0.5f, 1.25f});
  std::vector<Vec3> path = {{-1.0f, 3.0f, 0.0f}, {1.0f, -2.0f, 0.0f}};
  moving.SetMovingValue(path, 5.0f, false, true, false);
  // The frozen y of both points is replaced by the walker's own 1.25, whatever the path said (3.0
  // and -2.0). The x values stay as authored, although the walker starts at 0.5.
  EXPECT_EQ(moving.Waypoints(), (std::vector<Vec3>{{-1.0f, 1.25f, 0.0f}, {1.0f, 1.25f, 0.0f}}));
  EXPECT_TRUE(moving.FreezeY());
  EXPECT_FLOAT_EQ(moving.MoveSpeed(), 5.0f);
  // A step covers 0.1 and the path is 2 long, so 100 steps include several turns. The height has
  // to hold through those as well.
  for (int i = 0; i < 100; ++i) {
    engine.Frame(kStep);
    ASSERT_FLOAT_EQ(moving.transform().LocalPosition().y, 1.25f);
  }
}

TEST_F(MovingTest, ASingleWaypointIsReachedAndKept) {
  Moving& moving = MakeMover({0.0f, 0.0f});
  moving.SetMovingValue({{0.3f, 0.4f, 0.0f}}, 1.0f, false, false, false);
  // The point is 0.5 away (0.3 and 0.4 as the legs), reached in half a second. The rest of the
  // time shows that turning a one-point list round leaves the walker in place.
  Run(1.0);
  EXPECT_NEAR(moving.transform().LocalPosition().x, 0.3f, 1e-5f);
  EXPECT_NEAR(moving.transform().LocalPosition().y, 0.4f, 1e-5f);
  Run(1.0);
  EXPECT_NEAR(moving.transform().LocalPosition().x, 0.3f, 1e-5f);
}

TEST_F(MovingTest, AnEmptyPathStandsStill) {
  Moving& moving = MakeMover({0.7f, 0.2f});
  // SetMovingValue was not called, so frames run with an empty waypoint list.
  Run(0.5);
  EXPECT_EQ(moving.transform().LocalPosition(), (Vec2{0.7f, 0.2f}));
}

TEST_F(MovingTest, AMovingBrickCarriesItsCollider) {
  Brick& brick = MakeBrick(EBrickType::MOVING, 5, {0.0f, 0.0f});
  ASSERT_NE(brick.Moving(), nullptr);
  brick.Moving()->SetMovingValue({{1, 0, 0}, {-1, 0, 0}}, 2.0f, false, true, false);
  // 0.3 s at 2 units per second gives 0.6 towards the first waypoint. The tolerance of 0.05 leaves
  // room for one step of 0.04.
  Run(0.3);
  EXPECT_NEAR(brick.transform().Position().x, 0.6f, 0.05f);
  // Checked besides the transform because balls meet the collider, which has to travel with the
  // brick.
  EXPECT_NEAR(brick.BoxCollider()->Bounds().Center().x, 0.6f, 0.05f);
}

class ObstacleTest : public FieldFixture {
 protected:
  // Places an obstacle at the origin with the given rotation, then sets speed and direction before
  // a frame has run, so the first step already uses them.
  DynamicObject& MakeObstacle(EDynamicType type, float speed, bool right, float rotation = 0.0f) {
    engine::GameObject& object = obstacles.Make(type).Instantiate(scene, Vec2{0, 0}, rotation);
    DynamicObject& obstacle = *object.GetComponent<DynamicObject>();
    obstacle.SetSpeed(speed);
    obstacle.SetRight(right);
    return obstacle;
  }
};

TEST_F(ObstacleTest, TurnsAtItsSpeedInItsDirection) {
  struct Case {
    EDynamicType type;
    bool right;
    float after;
  };
  // The obstacles are placed at 30 degrees, yet the expected angle is 90 and not 120. A turning
  // obstacle takes its rotation from its own running angle, which starts at 0, so the placed
  // rotation is replaced. To the left the same second gives -90.
  for (const Case& c :
       {Case{EDynamicType::MILL, true, 90.0f}, Case{EDynamicType::MILL, false, -90.0f},
        Case{EDynamicType::SPINNER, true, 90.0f}, Case{EDynamicType::SMALL_MILL, false, -90.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    DynamicObject& obstacle = MakeObstacle(c.type, 90.0f, c.right, 30.0f);
    Run(1.0);
    EXPECT_NEAR(obstacle.transform().Rotation(), c.after, 0.5f);
    EXPECT_NEAR(obstacle.Rotz(), c.after, 0.5f);
    // Removes the obstacle and runs a frame, so the next case does not share the origin with it.
    scene.Destroy(&obstacle.gameObject());
    engine.Frame(kStep);
  }
}

TEST_F(ObstacleTest, WithoutSpeedItKeepsTheRotationItWasPlacedWith) {
  DynamicObject& obstacle = MakeObstacle(EDynamicType::MILL, 0.0f, true, 30.0f);
  Run(1.0);
  EXPECT_NEAR(obstacle.transform().Rotation(), 30.0f, 1e-3f);
  // The running angle stays 0 and is not written to the transform, which is why the placed 30
  // degrees survive here.
  EXPECT_EQ(obstacle.Rotz(), 0.0f);
}

TEST_F(ObstacleTest, APhysicSpinnerIsTurnedByABallAboutItsPin) {
  DynamicObject& spinner = MakeObstacle(EDynamicType::PHYSIC_SPINNER, 0.0f, true);
  ASSERT_NE(spinner.gameObject().GetComponent<engine::HingeJoint2D>(), nullptr);
  engine.Frame(kStep);
  EXPECT_NEAR(spinner.transform().Rotation(), 0.0f, 1e-3f);
  // A ball comes up under the right half of the bar: the bar turns counter-clockwise.
  const float arm = obstacles.BladeLength(EDynamicType::PHYSIC_SPINNER) * 0.4f;
  // Starting 1 below the bar at 10 units per second, the ball arrives after roughly 0.1 s, which
  // leaves the rest of the 0.3 s for the turn. A push upwards on the right side gives a positive
  // angle.
  MakeBall({arm, -1.0f}, {0.0f, 10.0f});
  Run(0.3);
  const float turned = spinner.transform().Rotation();
  EXPECT_GT(turned, 2.0f);
  // The hinge allows rotation but no shift, so the hit must leave the centre at the origin.
  EXPECT_NEAR(spinner.transform().Position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(spinner.transform().Position().y, 0.0f, 1e-3f);
}

TEST_F(ObstacleTest, TheBottomLineRemovesAnObstacle) {
  DynamicObject& mill = MakeObstacle(EDynamicType::SMALL_MILL, 45.0f, true);
  // A reference that turns false once the object is destroyed, so it can still be asked after the
  // removal, when `mill` may no longer be used.
  engine::Ref<engine::GameObject> object(mill.gameObject());
  MakeZone("warningBlock", {0.0f, 0.0f}, {4.0f, 1.0f});  // other zones leave it alone
  Run(0.1);
  EXPECT_TRUE(object);
  MakeZone("sceneEnd", {0.0f, 0.0f}, {4.0f, 0.2f});
  Run(0.1);
  EXPECT_FALSE(object);
}

TEST_F(ObstacleTest, EveryKindHasATemplateTheCatalogueCanCapture) {
  std::vector<DynamicObjectType> table = obstacles.Table();
  ASSERT_EQ(table.size(), 5u);
  for (const DynamicObjectType& row : table) {
    // Position and rotation differ from the defaults, so the captured transform has to come from
    // this instance and not from the template.
    engine::GameObject& object = row.dynamicObject.Instantiate(scene, Vec2{0.2f, 0.6f}, 15.0f);
    const DynamicSource* source = object.GetComponent<DynamicSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->DynamicType(), row.dynamicType);
    EXPECT_EQ(source->CapturedTransform().Position(), (Vec2{0.2f, 0.6f}));
    EXPECT_EQ(object.Layer(), PhysicsLayers::OBSTACLE);
  }
}

}  // namespace
}  // namespace salvo::testing
