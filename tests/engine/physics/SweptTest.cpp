// Swept bodies: the world's own exact step for balls. They bounce, report and trigger like any
// dynamic body, are seen by queries, never meet each other and never end a step in a shape.
#include <cmath>
#include <string>

#include "PhysicsFixture.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/SweptCircle.h"

namespace physics_test {
namespace {

class SweptTest : public PhysicsTest {
 protected:
  GameObject& SweptBall(const std::string& name, Vec2 position, Vec2 velocity) {
    GameObject& go = Ball(name, position, velocity);
    go.GetComponent<Rigidbody2D>()->SetSweptMotion(true);
    return go;
  }
  bool Inside(const GameObject& ball) {
    return engine.physics.OverlapCircle(ball.transform().Position(), kBallRadius,
                                        ~(1u << ball.Layer())) != nullptr;
  }
};

struct SweptBounceCase {
  const char* name;
  Vec2 direction;
  float speed;
};

class SweptBounceTest : public SweptTest, public ::testing::WithParamInterface<SweptBounceCase> {};

// At any speed, a step's travel far beyond the brick's size: one contact, mirrored velocity,
// never inside, and the contact where the ball meets the face.
TEST_P(SweptBounceTest, BouncesOffTheFaceMirroredAtAnySpeed) {
  const SweptBounceCase& c = GetParam();
  Vec2 dir = c.direction.Normalized();
  Vec2 start = Vec2{-kBrick * 0.5f, 0.0f} - dir * 1.5f;
  GameObject& ball = SweptBall("ball", start, dir * c.speed);
  GameObject& brick = Box("brick", {0.0f, 0.0f}, {kBrick, kBrick});
  ContactLog& ballLog = Log(ball);
  ContactLog& brickLog = Log(brick);
  auto* rb = ball.GetComponent<Rigidbody2D>();
  for (int i = 0; i < 40 && ballLog.collisions == 0; ++i) {
    Step();
    ASSERT_FALSE(Inside(ball));
  }
  ASSERT_EQ(ballLog.collisions, 1);
  EXPECT_EQ(brickLog.collisions, 1);
  EXPECT_NEAR(ballLog.last.contacts[0].point.x, -kBrick * 0.5f, 1e-4f);
  EXPECT_NEAR(ballLog.last.normal.x, -1.0f, 1e-4f);  // away from the brick
  EXPECT_NEAR(brickLog.last.relativeVelocity.x, c.speed * dir.x, 1e-3f);
  Step(3);
  EXPECT_NEAR(rb->Velocity().x, -dir.x * c.speed, 1e-3f);
  EXPECT_NEAR(rb->Velocity().y, dir.y * c.speed, 1e-3f);
  EXPECT_EQ(ballLog.collisions, 1);
  EXPECT_LT(ball.transform().Position().x, -kBrick * 0.5f - kBallRadius);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SweptBounceTest,
                         ::testing::Values(SweptBounceCase{"HeadOn15", {1.0f, 0.0f}, 15.0f},
                                           SweptBounceCase{"Diagonal30", {1.0f, 0.3f}, 30.0f},
                                           SweptBounceCase{"HeadOn200", {1.0f, 0.0f}, 200.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

// A ball grazing a corner bounces off the rounded corner, along the line from it.
TEST_F(SweptTest, CornerBounceLeavesAlongTheCornerNormal) {
  const float h = kBrick * 0.5f;
  // Aimed so the ball's centre passes the corner (h, h) at 0.7 of the ball's radius.
  GameObject& ball = SweptBall("ball", {-1.0f, h + 0.7f * kBallRadius}, {20.0f, 0.0f});
  Box("brick", {0.0f, 0.0f}, {kBrick, kBrick});
  ContactLog& ballLog = Log(ball);
  for (int i = 0; i < 20 && ballLog.collisions == 0; ++i)
    Step();
  ASSERT_EQ(ballLog.collisions, 1);
  Vec2 n = ballLog.last.normal;
  EXPECT_NEAR(n.y, 0.7f, 1e-3f);
  EXPECT_NEAR(n.x, -std::sqrt(1.0f - 0.49f), 1e-3f);
  EXPECT_NEAR(Vec2::Distance(ballLog.last.contacts[0].point, {-h, h}), 0.0f, 1e-4f);
}

// Round shapes: the touch is on the circle, and a ball placed overlapping one is put out.
TEST_F(SweptTest, RoundPostsAreMetOnTheirOutline) {
  GameObject& post = scene.CreateObject("post");
  post.transform().SetPosition({0.5f, 0.2f});
  post.AddComponent<CircleCollider2D>().SetRadius(0.2f);
  GameObject& ball = SweptBall("ball", {-1.0f, 0.25f}, {20.0f, 0.0f});
  ContactLog& ballLog = Log(ball);
  for (int i = 0; i < 20 && ballLog.collisions == 0; ++i)
    Step();
  ASSERT_EQ(ballLog.collisions, 1);
  Vec2 point = ballLog.last.contacts[0].point;
  EXPECT_NEAR(Vec2::Distance(point, {0.5f, 0.2f}), 0.2f, 1e-4f);
  EXPECT_NEAR(Vec2::Dot(ballLog.last.normal, (point - Vec2{0.5f, 0.2f}).Normalized()), 1.0f, 1e-4f);
  EXPECT_NEAR(point.y - 0.2f, 0.05f * 0.2f / (0.2f + kBallRadius), 1e-4f);
  GameObject& placed = SweptBall("placed", {0.5f + 0.15f, 0.2f}, {0.0f, 0.0f});
  Step();
  EXPECT_FALSE(Inside(placed));
  EXPECT_GT(placed.transform().Position().x, 0.5f + 0.2f + kBallRadius - 1e-4f);
}

// Several walls in one step: the step's distance is used up bounce by bounce.
TEST_F(SweptTest, ManyBouncesInOneStepKeepTheBallInTheBox) {
  Box("left", {-0.25f, 0.0f}, {0.1f, 2.0f});
  Box("right", {0.25f, 0.0f}, {0.1f, 2.0f});
  GameObject& ball = SweptBall("ball", {0.0f, 0.0f}, {60.0f, 0.5f});
  ContactLog& ballLog = Log(ball);
  Step(10);
  EXPECT_GE(ballLog.collisions, 10);
  EXPECT_LT(std::fabs(ball.transform().Position().x), 0.2f - kBallRadius + 1e-3f);
  EXPECT_NEAR(std::fabs(ball.GetComponent<Rigidbody2D>()->Velocity().x), 60.0f, 1e-3f);
}

TEST_F(SweptTest, SweptBodiesPassThroughEachOtherEvenOnCollidingLayers) {
  GameObject& a = SweptBall("a", {-1.0f, 0.0f}, {10.0f, 0.0f});
  GameObject& b = SweptBall("b", {1.0f, 0.0f}, {-10.0f, 0.0f});
  ContactLog& aLog = Log(a);
  Step(20);
  EXPECT_EQ(aLog.collisions, 0);
  EXPECT_GT(a.transform().Position().x, 1.5f);
  EXPECT_LT(b.transform().Position().x, -1.5f);
}

TEST_F(SweptTest, GravityForcesDragAndFrozenAxesActAsOnDynamicBodies) {
  engine.physics.SetGravity({0.0f, -10.0f});
  GameObject& ball = SweptBall("ball", {0.0f, 0.0f}, {1.0f, 0.0f});
  auto* rb = ball.GetComponent<Rigidbody2D>();
  rb->SetGravityScale(2.0f);
  Step(10);  // 0.2 s under 20 u/s²
  EXPECT_NEAR(rb->Velocity().y, -4.0f, 1e-3f);
  EXPECT_NEAR(ball.transform().Position().x, 0.2f, 1e-4f);
  rb->SetFreezePositionY(true);
  float y = ball.transform().Position().y;
  Step(10);
  EXPECT_EQ(ball.transform().Position().y, y);
  EXPECT_EQ(rb->Velocity().y, 0.0f);
  rb->SetFreezePositionY(false);
  rb->SetGravityScale(0.0f);
  rb->SetVelocity({0.0f, 0.0f});
  rb->AddForce({50.0f, 0.0f});  // mass 1: 50 u/s² for one step
  Step();
  EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-4f);
  rb->SetDrag(1.0f);
  Step();
  EXPECT_NEAR(rb->Velocity().x, 1.0f / 1.02f, 1e-4f);
}

TEST_F(SweptTest, TriggersHearSweptBodiesEnterAndLeaveOnce) {
  GameObject& ball = SweptBall("ball", {-1.0f, 0.0f}, {10.0f, 0.0f});
  GameObject& zone = Box("zone", {0.0f, 0.0f}, {0.5f, 0.5f}, true);
  Log(ball);
  Log(zone);
  Step(20);
  EXPECT_EQ(log, (std::vector<std::string>{"ball:Enter:zone", "zone:Enter:ball", "ball:Exit:zone",
                                           "zone:Exit:ball"}));
}

TEST_F(SweptTest, QueriesSeeSweptBodies) {
  GameObject& ball = SweptBall("ball", {1.0f, 0.0f}, {0.0f, 0.0f});
  Step();
  auto* collider = ball.GetComponent<CircleCollider2D>();
  RaycastHit2D cast = engine.physics.CircleCast({-1.0f, 0.0f}, 0.1f, {1.0f, 0.0f}, 5.0f);
  ASSERT_TRUE(cast);
  EXPECT_EQ(cast.collider, collider);
  EXPECT_NEAR(cast.distance, 2.0f - 0.1f - kBallRadius, 1e-4f);
  RaycastHit2D ray = engine.physics.Raycast({-1.0f, 0.0f}, {1.0f, 0.0f}, 5.0f);
  ASSERT_TRUE(ray);
  EXPECT_NEAR(ray.distance, 2.0f - kBallRadius, 1e-4f);
  EXPECT_EQ(engine.physics.OverlapPoint({1.0f, 0.01f}), collider);
  EXPECT_EQ(engine.physics.OverlapCircle({1.1f, 0.0f}, 0.1f), collider);
  EXPECT_EQ(engine.physics.OverlapCircle({1.2f, 0.0f}, 0.1f), nullptr);
  EXPECT_EQ(engine.physics.OverlapPoint({1.0f, 0.01f}, ~(1u << ball.Layer())), nullptr);
}

// Contacts go out by the bodies' creation order, whatever order they are found in.
TEST_F(SweptTest, ContactsGoOutInTheBodiesCreationOrder) {
  // Both reach the wall in the same step; the second one made is found first.
  GameObject& first = SweptBall("first", {-0.5f, 0.5f}, {20.0f, 0.0f});
  GameObject& second = SweptBall("second", {-0.5f, -0.5f}, {20.0f, 0.0f});
  GameObject& wall = Box("wall", {0.0f, 0.0f}, {0.1f, 2.0f});
  Log(first);
  Log(second);
  Step(5);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "first:Collision:wall");
  EXPECT_EQ(log[1], "second:Collision:wall");
  (void)wall;
}

// A kinematic box moved by code into a ball standing still bats it away; the ball is never
// left inside it.
TEST_F(SweptTest, AKinematicShapeMovedByCodeBatsAStillBallAway) {
  GameObject& ball = SweptBall("ball", {0.0f, 0.0f}, {0.0f, 0.0f});
  GameObject& paddle = Box("paddle", {-0.5f, 0.0f}, {0.1f, 1.0f});
  paddle.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
  ContactLog& ballLog = Log(ball);
  Step();
  for (int i = 1; i <= 10; ++i) {
    paddle.transform().SetPosition({-0.5f + 0.1f * static_cast<float>(i), 0.0f});  // 5 u/s
    Step();
    ASSERT_FALSE(Inside(ball)) << "step " << i;
  }
  EXPECT_EQ(ballLog.collisions, 1);
  EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->Velocity().x, 10.0f, 1e-2f);
}

// A blade turned by its rotation each step, fast: a ball waiting beside it is struck, not
// passed over.
TEST_F(SweptTest, AFastTurningBladeStrikesABallItSweepsOver) {
  GameObject& blade = Box("blade", {0.0f, 0.0f}, {1.0f, 0.05f});
  blade.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
  GameObject& ball = SweptBall("ball", Vec2{0.35f, 0.0f}.Rotated(40.0f), {0.0f, 0.0f});
  ContactLog& ballLog = Log(ball);
  Step();
  for (int i = 1; i <= 3; ++i) {
    blade.transform().SetRotation(60.0f * static_cast<float>(i));  // 3000 degrees per second
    Step();
    ASSERT_FALSE(Inside(ball)) << "step " << i;
  }
  EXPECT_EQ(ballLog.collisions, 1);
  // Struck forward, counter-clockwise round the blade's pivot.
  Vec2 v = ball.GetComponent<Rigidbody2D>()->Velocity();
  EXPECT_GT(Vec2::Cross(ball.transform().Position(), v), 0.0f);
}

// A hinged dynamic bar is pushed round by the balls' impulse, and still never passed through:
// its turn, however fast, is swept over each step.
TEST_F(SweptTest, AHingedBarIsTurnedByTheBallsImpulse) {
  engine.physics.SetGravity({0.0f, 0.0f});
  GameObject& bar = Box("bar", {0.0f, 0.0f}, {0.8f, 0.1f});
  auto& rb = bar.AddComponent<Rigidbody2D>();
  rb.SetMass(0.6f);
  bar.AddComponent<HingeJoint2D>();
  GameObject& ball = SweptBall("ball", {0.3f, -1.0f}, {0.0f, 15.0f});
  ContactLog& ballLog = Log(ball);
  for (int i = 0; i < 10 && ballLog.collisions == 0; ++i)
    Step();
  ASSERT_EQ(ballLog.collisions, 1);
  // Struck under its right end: counter-clockwise, and the ball does not go on up.
  EXPECT_GT(rb.AngularVelocity(), 1000.0f);
  EXPECT_LE(ball.GetComponent<Rigidbody2D>()->Velocity().y, 0.0f);
  for (int i = 0; i < 30; ++i) {
    Step();
    ASSERT_FALSE(Inside(ball)) << "step " << i;
  }
  EXPECT_NEAR(Vec2::Distance(bar.transform().Position(), {0.0f, 0.0f}), 0.0f, 1e-3f);
}

TEST_F(SweptTest, LeavingSweptMotionHandsTheVelocityToBox2D) {
  GameObject& ball = SweptBall("ball", {0.0f, 0.0f}, {3.0f, 0.0f});
  auto* rb = ball.GetComponent<Rigidbody2D>();
  Step(5);
  rb->SetSweptMotion(false);
  EXPECT_NEAR(rb->Velocity().x, 3.0f, 1e-4f);
  Step(5);
  EXPECT_NEAR(ball.transform().Position().x, 0.6f, 1e-3f);
}

TEST(SweptCircle, CastsAndDistancesAgainstABox) {
  using namespace engine::swept;
  // Head on into the left face of a unit box at the origin.
  SweepHit face =
      CastBox({-2.0f, 0.0f}, {1.0f, 0.0f}, 5.0f, 0.1f, {0.0f, 0.0f}, {0.5f, 0.5f}, 0.0f);
  ASSERT_TRUE(face.hit);
  EXPECT_NEAR(face.t, 1.4f, 1e-5f);
  EXPECT_NEAR(face.normal.x, -1.0f, 1e-6f);
  // Past the corner, within the radius of it but outside the square grown by it: a miss.
  SweepHit past =
      CastBox({-2.0f, 0.58f}, {1.0f, 0.0f}, 5.0f, 0.1f, {0.0f, 0.0f}, {0.5f, 0.5f}, 0.0f);
  EXPECT_TRUE(past.hit);  // 0.08 above the top face: the rounded corner is met
  SweepHit clear =
      CastBox({-2.0f, 0.61f}, {1.0f, 0.0f}, 5.0f, 0.1f, {0.0f, 0.0f}, {0.5f, 0.5f}, 0.0f);
  EXPECT_FALSE(clear.hit);
  // Starting inside reports nothing; short of the face reports nothing.
  EXPECT_FALSE(
      CastBox({0.0f, 0.0f}, {1.0f, 0.0f}, 5.0f, 0.1f, {0.0f, 0.0f}, {0.5f, 0.5f}, 0.0f).hit);
  EXPECT_FALSE(
      CastBox({-2.0f, 0.0f}, {1.0f, 0.0f}, 1.3f, 0.1f, {0.0f, 0.0f}, {0.5f, 0.5f}, 0.0f).hit);
  // A turned box: 45 degrees puts its corner at x = -0.707.
  SweepHit turned =
      CastBox({-2.0f, 0.0f}, {1.0f, 0.0f}, 5.0f, 0.0f, {0.0f, 0.0f}, {0.5f, 0.5f}, 45.0f);
  ASSERT_TRUE(turned.hit);
  EXPECT_NEAR(turned.t, 2.0f - std::sqrt(0.5f), 1e-5f);
  const Vec2 v[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  const Vec2 n[4] = {{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}};
  EXPECT_NEAR(PolygonDistance({0.0f, 0.2f}, v, n, 4).distance, -0.3f, 1e-6f);
  EXPECT_NEAR(PolygonDistance({1.5f, 1.5f}, v, n, 4).distance, std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(DiscDistance({3.0f, 4.0f}, {0.0f, 0.0f}, 1.0f).distance, 4.0f, 1e-6f);
}

}  // namespace
}  // namespace physics_test
