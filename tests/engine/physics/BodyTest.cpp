#include <box2d/box2d.h>

#include <cmath>
#include <limits>

#include "PhysicsFixture.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PolygonCollider2D.h"

namespace physics_test {
namespace {

// One obstacle to shoot at; the size is its full width and height, not half extents.
struct TunnelCase {
  const char* name;
  Vec2 size;  // of the obstacle at the origin
};

void PrintTo(const TunnelCase& c, std::ostream* os) {
  *os << c.name;
}

class TunnelTest : public PhysicsTest, public ::testing::WithParamInterface<TunnelCase> {};

// Twice the game's ball speed, the velocity reset every step as the balls do, many offsets of
// start position and angle: the ball must never end up beyond the obstacle.
TEST_P(TunnelTest, FastSmallBallNeverPassesThrough) {
  Vec2 size = GetParam().size;
  Box("obstacle", {0.0f, 0.0f}, size);
  int tunnelled = 0;
  for (int i = 0; i < 200; ++i) {
    // Dividing by 199 makes both ends count: i = 0 gives -0.2 and i = 199 gives 0.2.
    float offset = -0.2f + 0.4f * static_cast<float>(i) / 199.0f;
    // 37 and 200 share no factor, so i * 37 % 200 takes each value from 0 to 199 once and mixes
    // angles with offsets. For i = 1 the angle is -30 + 60 * 37 / 199, about -18.8 degrees.
    float angle = -30.0f + 60.0f * static_cast<float>((i * 37) % 200) / 199.0f;
    Vec2 dir = Vec2{1.0f, 0.0f}.Rotated(angle);
    // Start 1-1.3 units before the face, aimed so the path meets the face near `offset`.
    float back = 1.0f + 0.3f * static_cast<float>(i % 7) / 7.0f;
    // The height is capped at 0.4 so that the tall wall is hit near its middle: 0.2 * 0.4 is at
    // most 0.08 units off centre.
    Vec2 start = Vec2{-size.x * 0.5f, offset * std::min(size.y, 0.4f)} - dir * back;
    GameObject& ball = Ball("ball", start, dir * 30.0f);
    auto* rb = ball.GetComponent<Rigidbody2D>();
    // At 30 units a second a step covers 0.6 units, six times the wall's thickness, and ten steps
    // cover 6 units, well past a start at most 1.3 units away.
    for (int s = 0; s < 10; ++s) {
      // Keeps the direction a bounce produced and restores only the speed.
      rb->SetVelocity(rb->Velocity().Normalized() * 30.0f);
      Step();
    }
    // Measured from the front face, not the back one, so a ball stuck inside the obstacle counts
    // as well.
    if (ball.transform().Position().x > -size.x * 0.5f) ++tunnelled;
    // Removed at once so that the next ball cannot hit it.
    scene.DestroyImmediate(&ball);
  }
  EXPECT_EQ(tunnelled, 0);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, TunnelTest,
                         ::testing::Values(TunnelCase{"Brick", {kBrick, kBrick}},
                                           TunnelCase{"Wall", {0.1f, 20.0f}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, PhysicSpinnerTurnsOnItsHingeWhenHit) {
  GameObject& spinner = scene.CreateObject("spinner");
  spinner.transform().SetPosition({0.0f, 0.0f});
  auto& rb = spinner.AddComponent<Rigidbody2D>();
  // Without gravity on the spinner, any turning comes from the hit alone.
  rb.SetGravityScale(0.0f);
  auto& bar = spinner.AddComponent<BoxCollider2D>();
  bar.SetSize({1.2f, 0.1f});
  auto& hinge = spinner.AddComponent<HingeJoint2D>();
  // The joint exists as soon as the component is added, before any step.
  EXPECT_TRUE(hinge.InWorld());
  // A ball hits the bar's right arm from below.
  GameObject& ball = Ball("ball", {0.45f, -1.0f}, {0.0f, 15.0f});
  // The log has to be attached before stepping, or the loop below would miss the hit.
  ContactLog& ballLog = Log(ball);
  for (int i = 0; i < 20 && ballLog.collisions == 0; ++i)
    Step();
  ASSERT_EQ(ballLog.collisions, 1);
  // The push is upward at x = 0.45, right of the pivot, so the turn is positive.
  EXPECT_GT(rb.AngularVelocity(), 1.0f);  // counter-clockwise
  Step(5);
  EXPECT_GT(spinner.transform().Rotation(), 1.0f);
  EXPECT_NEAR(spinner.transform().Position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(spinner.transform().Position().y, 0.0f, 1e-3f);
  // The hinge was made at rotation zero, so its angle and the object's rotation must agree.
  EXPECT_NEAR(hinge.JointAngle(), spinner.transform().Rotation(), 1e-2f);

  // Off and on again: the joint comes back with the body.
  spinner.SetActive(false);
  // Deactivation takes effect at once, with no step in between.
  EXPECT_FALSE(hinge.InWorld());
  EXPECT_EQ(rb.Body(), nullptr);
  spinner.SetActive(true);
  Step();
  EXPECT_TRUE(hinge.InWorld());
}

TEST_F(PhysicsTest, BulletFlagReachesBox2DAndOutlivesTheBodysRecreation) {
  GameObject& ball = Ball("ball", {0.0f, 0.0f}, {});
  auto* rb = ball.GetComponent<Rigidbody2D>();
  ASSERT_NE(rb->Body(), nullptr);
  EXPECT_FALSE(rb->Body()->IsBullet());
  // Set while the object is inactive (no body): the body made on return is a bullet, and
  // stays one when it is made again.
  ball.SetActive(false);
  rb->SetBullet(true);
  ball.SetActive(true);
  ASSERT_NE(rb->Body(), nullptr);
  EXPECT_TRUE(rb->Body()->IsBullet());
  ball.SetActive(false);
  ball.SetActive(true);
  EXPECT_TRUE(rb->Body()->IsBullet());
  // With a live body the change goes straight through, and no step is needed.
  rb->SetBullet(false);
  EXPECT_FALSE(rb->Body()->IsBullet());
}

TEST_F(PhysicsTest, DynamicBodiesWriteTheirPoseBackAndFollowTeleports) {
  GameObject& ball = Ball("ball", {0.0f, 0.0f}, {1.0f, 0.0f});
  // 50 steps of 0.02 seconds at 1 unit a second make 1.0 unit.
  Step(50);
  EXPECT_NEAR(ball.transform().Position().x, 1.0f, 1e-3f);
  ball.transform().SetPosition({5.0f, 5.0f});
  Step();
  // 5.0 plus one step of 0.02: the teleport is taken over before the step, and the velocity
  // survives it.
  EXPECT_NEAR(ball.transform().Position().x, 5.02f, 1e-3f);
  EXPECT_NEAR(ball.transform().Position().y, 5.0f, 1e-3f);
}

TEST_F(PhysicsTest, GravityScaleAndFrozenY) {
  GameObject& ball = Ball("ball", {0.0f, 0.0f}, {0.5f, 0.0f});
  auto* rb = ball.GetComponent<Rigidbody2D>();
  rb->SetGravityScale(10.0f);
  rb->SetFreezePositionY(true);
  Step(50);
  // The tolerance is tight because a frozen axis must not move at all, even under ten times
  // gravity.
  EXPECT_NEAR(ball.transform().Position().y, 0.0f, 1e-5f);
  EXPECT_NEAR(ball.transform().Position().x, 0.5f, 1e-3f);
  rb->SetFreezePositionY(false);
  rb->SetGravityScale(-0.03f);  // a long flight drifts up slowly
  Step(50);
  // Also shows that no fall speed built up while frozen: the slight upward pull could not overcome
  // a second of tenfold gravity.
  EXPECT_GT(ball.transform().Position().y, 0.0f);
}

TEST_F(PhysicsTest, KinematicBodyMovedByCodePushesBallsItSweepsInto) {
  GameObject& brick = Box("brick", {0.0f, 0.0f}, {kBrick, kBrick});
  brick.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
  GameObject& ball = Ball("ball", {0.5f, 0.0f}, {});
  for (int i = 0; i < 20; ++i) {
    // 0.1 units in a 0.02 second step is a speed of 5 units a second, and 20 steps end at x = 2.0.
    brick.transform().SetPosition(brick.transform().Position() + Vec2{0.1f, 0.0f});
    Step();
  }
  // The brick ends exactly where the code put it, and the ball was knocked ahead of it.
  EXPECT_FLOAT_EQ(brick.transform().Position().x, 2.0f);
  EXPECT_GT(ball.transform().Position().x, 2.0f + kBrick * 0.5f);
}

TEST_F(PhysicsTest, BodiesLeaveAndComeBackWithTheirObjects) {
  GameObject& ball = Ball("ball", {0.0f, 0.0f}, {2.0f, 0.0f});
  auto* rb = ball.GetComponent<Rigidbody2D>();
  auto* collider = ball.GetComponent<Collider2D>();
  EXPECT_EQ(collider->AttachedRigidbody(), rb);
  ball.SetActive(false);
  EXPECT_EQ(rb->Body(), nullptr);
  EXPECT_FALSE(collider->InWorld());
  // Moved while there is no body, so the one made on return has to start from the transform.
  ball.transform().SetPosition({3.0f, 0.0f});
  ball.SetActive(true);
  EXPECT_EQ(collider->AttachedRigidbody(), rb);
  EXPECT_NEAR(rb->Position().x, 3.0f, 1e-6f);
  // The old body is gone, so the velocity must have been kept outside it.
  EXPECT_NEAR(rb->Velocity().x, 2.0f, 1e-6f);

  // A body added after the collider takes it over; removing it leaves a static collider.
  GameObject& box = Box("box", {0.0f, 2.0f}, {1.0f, 1.0f});
  auto& boxBody = box.AddComponent<Rigidbody2D>();
  EXPECT_EQ(box.GetComponent<Collider2D>()->AttachedRigidbody(), &boxBody);
  scene.Destroy(&boxBody);
  // Destroy waits for the end of a frame; a frame of zero length runs it without advancing time.
  engine.Frame(0.0f);
  EXPECT_EQ(box.GetComponent<Collider2D>()->AttachedRigidbody(), nullptr);
  EXPECT_TRUE(box.GetComponent<Collider2D>()->InWorld());
  Step(10);
  EXPECT_FLOAT_EQ(box.transform().Position().y, 2.0f);  // static now: no falling
}

TEST_F(PhysicsTest, ChildCollidersJoinTheParentBody) {
  GameObject& mill = scene.CreateObject("mill");
  auto& rb = mill.AddComponent<Rigidbody2D>();
  rb.SetBodyType(RigidbodyType2D::Kinematic);
  GameObject& arm = scene.CreateObject("arm", &mill.transform());
  arm.transform().SetLocalPosition({1.0f, 0.0f});
  arm.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});
  EXPECT_EQ(arm.GetComponent<Collider2D>()->AttachedRigidbody(), &rb);
  mill.transform().SetRotation(90.0f);
  Step();
  // A quarter turn takes the arm's local (1, 0) to (0, 1) in the world.
  EXPECT_EQ(engine.physics.OverlapPoint({0.0f, 1.0f}), arm.GetComponent<Collider2D>());
  arm.transform().SetLocalPosition({2.0f, 0.0f});
  Step();
  // The arm moved against its parent, so its shape must move within the body. The old place
  // reached only y = 1.25 and could not satisfy this query.
  EXPECT_EQ(engine.physics.OverlapPoint({0.0f, 2.0f}), arm.GetComponent<Collider2D>());
}

// A static shape rebuilt (new scale, size or offset) in the same frame as its object was moved
// or turned stands where the object is now, as a spawned brick turned while it grows does.
TEST_F(PhysicsTest, StaticShapesRebuiltAfterAMoveFollowTheObject) {
  struct Case {
    const char* name;
    Vec2 moveTo;
    float turnTo;
    int rebuild;  // 0: scale, 1: size, 2: offset (zero to zero and back)
  };
  for (const Case& k :
       {Case{"turned and scaled", {}, 90.0f, 0}, Case{"moved and scaled", {3.0f, 1.0f}, 0.0f, 0},
        Case{"turned, then sized", {}, 90.0f, 1},
        Case{"moved and turned, then offset", {-2.0f, 2.0f}, 90.0f, 2}}) {
    SCOPED_TRACE(k.name);
    GameObject& bar = Box("bar", {}, {2.0f, 0.2f});
    Step();
    bar.transform().SetPosition(k.moveTo);
    bar.transform().SetRotation(k.turnTo);
    auto& box = *bar.GetComponent<BoxCollider2D>();
    if (k.rebuild == 0) bar.transform().SetLocalScale({1.01f, 1.01f});
    if (k.rebuild == 1) box.SetSize({2.02f, 0.2f});
    if (k.rebuild == 2) {
      box.SetOffset({0.1f, 0.0f});
      box.SetOffset({});
    }
    Step();
    // 0.8 along the bar's own long side, in the world.
    const Vec2 along = Vec2{0.8f, 0.0f}.Rotated(k.turnTo);
    EXPECT_EQ(engine.physics.OverlapPoint(k.moveTo + along), &box);
    EXPECT_EQ(engine.physics.OverlapPoint(k.moveTo + Vec2{along.y, along.x}), nullptr);
    Rect bounds = box.Bounds();
    EXPECT_NEAR(bounds.x + bounds.width * 0.5f, k.moveTo.x, 1e-3f);
    EXPECT_NEAR(bounds.y + bounds.height * 0.5f, k.moveTo.y, 1e-3f);
    scene.DestroyImmediate(&bar);
  }
}

TEST_F(PhysicsTest, DegenerateShapesAreClampedNotFatal) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  GameObject& a = scene.CreateObject("a");
  a.AddComponent<CircleCollider2D>().SetRadius(0.0f);
  GameObject& b = scene.CreateObject("b");
  // Comparisons with NaN are false, so a plain lower limit may let it through.
  b.AddComponent<CircleCollider2D>().SetRadius(nan);
  GameObject& c = scene.CreateObject("c");
  c.AddComponent<BoxCollider2D>().SetSize({0.0f, -1.0f});
  GameObject& d = scene.CreateObject("d");
  // Two points enclose no area; a polygon needs at least three.
  d.AddComponent<PolygonCollider2D>().SetPoints({{0, 0}, {1, 1}});
  GameObject& e = scene.CreateObject("e");
  // Four points, but all on one line and with the first repeated.
  e.AddComponent<PolygonCollider2D>().SetPoints({{0, 0}, {1, 1}, {2, 2}, {0, 0}});
  GameObject& f = scene.CreateObject("f");
  f.AddComponent<PolygonCollider2D>().SetPoints({});
  GameObject& g = scene.CreateObject("g");
  g.transform().SetLocalScale({0.0f, 0.0f});
  g.AddComponent<BoxCollider2D>();
  g.AddComponent<Rigidbody2D>();
  GameObject& h = scene.CreateObject("h");
  // A proper triangle, yet so small that Box2D would merge its corners into one.
  h.AddComponent<PolygonCollider2D>().SetPoints({{0, 0}, {1e-5f, 0}, {0, 1e-5f}});
  GameObject& i = scene.CreateObject("i");
  i.AddComponent<BoxCollider2D>().SetSize({nan, 1e30f});
  // Sent down through the pile so that the clamped shapes also take part in contacts.
  Ball("ball", {0.0f, 1.0f}, {0.0f, -10.0f});
  Step(20);
  for (GameObject* o : {&a, &b, &c, &d, &e, &f, &g, &h, &i})
    EXPECT_TRUE(o->GetComponent<Collider2D>()->InWorld()) << o->Name();
  // A radius of 0 is raised to 0.001, which gives a width of 0.002.
  EXPECT_NEAR(a.GetComponent<Collider2D>()->Bounds().width, 0.002f, 1e-4f);
}

TEST_F(PhysicsTest, TeardownWithLiveContactsIsClean) {
  Box("zone", {0.0f, 0.0f}, {1.0f, 1.0f}, true);
  GameObject& ball = Ball("ball", {0.0f, 0.0f}, {});
  Log(ball);
  // One step is needed for the enter, so that a contact is live when the scene is unloaded.
  Step();
  engine.UnloadScene(scene);
  // The exit went to the ball while the scene came down; nothing dangles.
  EXPECT_EQ(log.front(), "ball:Enter:zone");
}

}  // namespace
}  // namespace physics_test
