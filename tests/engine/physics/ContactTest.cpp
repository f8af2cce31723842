/*
 * Checks which contact events the physics world sends, to whom and in what order, and how a ball
 * leaves a surface it has hit. A typical test builds a few objects with the fixture, attaches logs
 * to them, runs physics steps and compares the shared journal with an exact list of strings. Order
 * matters in most of those lists, so objects are created in a deliberate sequence. Some cases call
 * the engine's frame functions instead, because queued destroys run at the end of a frame.
 * DescendingBox and Breaker set up two harder situations: colliders whose addresses run against
 * their age, and handlers that remove objects during delivery.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <string>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using Strings = std::vector<std::string>;

struct BounceCase {
  const char* name;
  // Need not have unit length; the test normalizes it before use.
  Vec2 direction;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be shown as
// raw bytes.
void PrintTo(const BounceCase& c, std::ostream* os) {
  *os << c.name;
}

class BounceTest : public PhysicsTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(BounceTest, BallComesBackMirroredWithItsSpeed) {
  // For the diagonal case this gives about (0.981, 0.196), so the expected velocity after the
  // bounce is about (-14.71, 2.94).
  Vec2 dir = GetParam().direction.Normalized();
  // The ball starts 1.5 units before the box's left face, aimed at its middle.
  Vec2 start = Vec2{0.0f, 0.0f} - dir * 1.5f + Vec2{-kBrick * 0.5f, 0.0f};
  GameObject& ball = Ball("ball", start, dir * 15.0f);
  Box("brick", {0.0f, 0.0f}, {kBrick, kBrick});
  ContactLog& ballLog = Log(ball);
  auto* rb = ball.GetComponent<Rigidbody2D>();
  // Stops at the first hit. Head on, the ball starts at x = -1.716 and touches at -0.272 (half a
  // brick plus the radius), which takes five steps of 0.3, so 30 is only a limit for a ball that
  // misses.
  for (int i = 0; i < 30 && ballLog.collisions == 0; ++i)
    Step();
  ASSERT_EQ(ballLog.collisions, 1);
  Step(3);
  Vec2 expected{-dir.x * 15.0f, dir.y * 15.0f};
  EXPECT_NEAR(rb->Velocity().x, expected.x, 0.05f);
  EXPECT_NEAR(rb->Velocity().y, expected.y, 0.05f);
  EXPECT_NEAR(rb->Velocity().Length(), 15.0f, 0.05f);
  // The centre must be further left than the touching distance, so the ball has come back out and
  // is not resting against the face.
  EXPECT_LT(ball.transform().Position().x, -kBrick * 0.5f - kBallRadius);
}

// The last argument turns the case name into part of the test name, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Angles, BounceTest,
                         ::testing::Values(BounceCase{"HeadOn", {1.0f, 0.0f}},
                                           BounceCase{"Diagonal", {1.0f, 0.2f}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, DiagonalBounceOffAWallKeepsTheTangentialSpeed) {
  GameObject& ball = Ball("ball", {0.0f, 0.0f}, Vec2{1.0f, 1.0f}.Normalized() * 15.0f);
  Box("wall", {2.0f, 0.0f}, {0.2f, 20.0f});
  auto* rb = ball.GetComponent<Rigidbody2D>();
  // The ball covers about 0.21 per step on each axis and meets the wall's face at x = 1.9 in the
  // ninth step. By step 20 it is near y = 4.2, well short of the wall's end at 10.
  Step(20);
  EXPECT_NEAR(rb->Velocity().x, -15.0f / std::sqrt(2.0f), 0.05f);
  EXPECT_NEAR(rb->Velocity().y, 15.0f / std::sqrt(2.0f), 0.05f);
}

TEST_F(PhysicsTest, CollisionEnterReachesBothObjectsWithContactData) {
  GameObject& ball = Ball("ball", {-1.0f, 0.0f}, {10.0f, 0.0f});
  GameObject& brick = Box("brick", {0.0f, 0.0f}, {kBrick, kBrick});
  ContactLog& ballLog = Log(ball);
  ContactLog& brickLog = Log(brick);
  Step(10);
  // Which side is told first is not the subject here, so the journal is sorted before comparing.
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (Strings{"ball:Collision:brick", "brick:Collision:ball"}));

  const Collision2D& seenByBrick = brickLog.last;
  EXPECT_EQ(seenByBrick.collider, ball.GetComponent<Collider2D>());
  EXPECT_EQ(seenByBrick.otherCollider, brick.GetComponent<Collider2D>());
  EXPECT_EQ(seenByBrick.rigidbody, ball.GetComponent<Rigidbody2D>());
  // The brick has a collider but no Rigidbody2D, so its side of the collision has no body to name.
  EXPECT_EQ(seenByBrick.otherRigidbody, nullptr);
  ASSERT_GE(seenByBrick.contactCount, 1);
  EXPECT_NEAR(seenByBrick.GetContact(0).point.x, -kBrick * 0.5f, 0.02f);
  // Normals point away from the other object; velocity is the other's relative to ours.
  EXPECT_NEAR(seenByBrick.normal.x, 1.0f, 1e-4f);
  // This is the approach velocity from before the bounce: the ball's 10 minus the brick's 0. Taken
  // after the bounce, the sign would be reversed.
  EXPECT_NEAR(seenByBrick.relativeVelocity.x, 10.0f, 0.01f);
  EXPECT_NEAR(ballLog.last.normal.x, -1.0f, 1e-4f);
  EXPECT_NEAR(ballLog.last.relativeVelocity.x, -10.0f, 0.01f);
  EXPECT_EQ(&ballLog.last.gameObject(), &brick);
}

TEST_F(PhysicsTest, KinematicBoxThroughStaticTriggerEntersAndExitsOnce) {
  GameObject& zone = Box("zone", {0.0f, 0.0f}, {1.0f, 1.0f}, true);
  zone.SetTag("warningBlock");
  GameObject& brick = Box("brick", {-2.0f, 0.0f}, {kBrick, kBrick});
  brick.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
  Log(zone);
  Log(brick);
  // The brick travels from x = -2 to 2 and overlaps the zone while its centre is within 0.716 of
  // the origin, so both the entry and the exit fall inside the loop.
  for (int i = 0; i < 40; ++i) {
    brick.transform().SetPosition(brick.transform().Position() + Vec2{0.1f, 0.0f});
    Step();
  }
  // The zone was made first, so it hears first.
  EXPECT_EQ(
      log, (Strings{"zone:Enter:brick", "brick:Enter:zone", "zone:Exit:brick", "brick:Exit:zone"}));
}

// A box collider whose storage comes from the top of a fixed arena downward: every newer
// collider lies at a lower address than the older ones, the opposite of what a fresh heap
// tends to give, so an order taken from addresses shows up every time.
class DescendingBox : public BoxCollider2D {
 public:
  static void* operator new(std::size_t size) {
    // Sizes are rounded up to a multiple of the strictest alignment, so addresses stay aligned as
    // top moves down. With an alignment of 16, a request for 100 bytes takes 112.
    constexpr std::size_t kAlign = alignof(std::max_align_t);
    std::size_t rounded = (size + kAlign - 1) / kAlign * kAlign;
    // Must come before the subtraction, since top is unsigned and would wrap around to a huge
    // offset.
    if (rounded > top) throw std::bad_alloc();
    top -= rounded;
    return arena + top;
  }
  // Has to exist alongside the custom new, or deleting a collider would hand arena memory to the
  // global heap.
  static void operator delete(void*) {}  // the arena is never reused
  // Makes the whole arena available again, so no DescendingBox may be alive when it is called.
  static void Reset() { top = sizeof arena; }

 private:
  alignas(std::max_align_t) static inline unsigned char arena[64 * 1024];
  // Offset of the lowest byte handed out so far; the space below it is free.
  static inline std::size_t top = sizeof arena;
};

class TriggerOrderTest : public PhysicsTest {
 protected:
  // The arena is static and shared by the tests in this process, so it is refilled before each one
  // places its first collider.
  TriggerOrderTest() { DescendingBox::Reset(); }
  // Like Box, but with the arena-backed collider and no material, as these tests look only at
  // trigger events.
  GameObject& Descending(const std::string& name, Vec2 position, Vec2 size, bool trigger) {
    GameObject& go = scene.CreateObject(name);
    go.transform().SetPosition(position);
    auto& c = go.AddComponent<DescendingBox>();
    c.SetSize(size);
    c.SetIsTrigger(trigger);
    return go;
  }
};

TEST_F(TriggerOrderTest, TriggerContactsGoOutInTheCollidersCreationOrder) {
  // Three zones made first, then a kinematic brick swept through all three at once.
  for (int k = 0; k < 3; ++k) {
    // The zones cover y from -0.1 to 0.1, 0.2 to 0.4 and 0.5 to 0.7. The brick spans -0.15 to
    // 0.75, so it reaches and leaves all three in the same step and only the ordering rule
    // separates their events.
    GameObject& zone = Descending("zone" + std::to_string(k), {0.0f, 0.3f * static_cast<float>(k)},
                                  {1.0f, 0.2f}, true);
    Log(zone);
  }
  GameObject& brick = Descending("brick", {-2.0f, 0.3f}, {kBrick, 0.9f}, false);
  brick.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
  Log(brick);
  auto* older = scene.Find("zone0")->GetComponent<Collider2D>();
  auto* newer = brick.GetComponent<Collider2D>();
  ASSERT_LT(older->CreationOrder(), newer->CreationOrder());
  // Guards the test itself: if addresses rose with age, an order taken from addresses would give
  // the same journal.
  ASSERT_LT(static_cast<void*>(newer), static_cast<void*>(older));  // the arena did its part
  for (int i = 0; i < 40; ++i) {
    brick.transform().SetPosition(brick.transform().Position() + Vec2{0.1f, 0.0f});
    Step();
  }
  // Pairs come in the order of the zones' creation, and within a pair the older collider hears
  // first.
  EXPECT_EQ(log, (Strings{"zone0:Enter:brick", "brick:Enter:zone0", "zone1:Enter:brick",
                          "brick:Enter:zone1", "zone2:Enter:brick", "brick:Enter:zone2",
                          "zone0:Exit:brick", "brick:Exit:zone0", "zone1:Exit:brick",
                          "brick:Exit:zone1", "zone2:Exit:brick", "brick:Exit:zone2"}));
}

TEST_F(TriggerOrderTest, ALeavingColliderEndsItsContactsInTheOthersCreationOrder) {
  GameObject& zone = Descending("zone", {0.0f, 0.0f}, {2.0f, 2.0f}, true);
  // Centres at -0.4, 0 and 0.4 with a width of 0.2 keep the bricks apart from each other but all
  // inside the zone.
  for (int k = 0; k < 3; ++k)
    Log(Descending("brick" + std::to_string(k), {0.4f * static_cast<float>(k) - 0.4f, 0.0f},
                   {0.2f, 0.2f}, false));
  Step();
  log.clear();
  // No step follows: the exits are delivered during the deactivation. Address order would have put
  // brick2 first.
  zone.SetActive(false);
  EXPECT_EQ(log, (Strings{"brick0:Exit:zone", "brick1:Exit:zone", "brick2:Exit:zone"}));
}

TEST_F(PhysicsTest, StaticTriggerPairsNeedRealOverlapNotTheSkin) {
  // Bricks on a grid touching a zone's edge are outside it; one overlapping by 0.005 is in.
  Box("zone", {0.0f, 0.0f}, {1.0f, 1.0f}, true);
  // The near edges lie at x = 0.5 exactly, y = 0.51 and y = -0.495 for the three bricks, against
  // zone edges at 0.5 and -0.5. Box2D gives polygons a thin skin, which could make the first two
  // count as touching.
  Box("touching", {0.5f + kBrick * 0.5f, 0.0f}, {kBrick, kBrick});
  Box("gap", {0.0f, 0.5f + kBrick * 0.5f + 0.01f}, {kBrick, kBrick});
  Box("inside", {0.0f, -0.5f - kBrick * 0.5f + 0.005f}, {kBrick, kBrick});
  for (const char* n : {"touching", "gap", "inside"})
    Log(*scene.Find(n));
  Step();
  EXPECT_EQ(log, (Strings{"inside:Enter:zone"}));
}

TEST_F(PhysicsTest, DynamicBallPassesThroughATriggerWithOneEnterAndOneExit) {
  GameObject& ball = Ball("ball", {0.0f, 1.0f}, {0.0f, -10.0f});
  GameObject& end = Box("end", {0.0f, 0.0f}, {4.0f, 0.2f}, true);
  end.SetTag("sceneEnd");
  Log(ball);
  // Box2D finds touching at the start of a step: the enter comes one step after the overlap.
  Step(6);
  // At 0.2 per step the ball reaches y = 0 after step 5, its first overlap, so step 6 reports the
  // enter. It is already below the zone by then, and step 7 reports the exit.
  EXPECT_EQ(log, (Strings{"ball:Enter:end"}));
  Step(4);
  EXPECT_EQ(log, (Strings{"ball:Enter:end", "ball:Exit:end"}));
  EXPECT_LT(ball.transform().Position().y, -0.5f);
}

TEST_F(PhysicsTest, LeavingTheWorldEndsTriggerContactsAndComingBackEntersAgain) {
  GameObject& zone = Box("zone", {0.0f, 0.0f}, {1.0f, 1.0f}, true);
  GameObject& brick = Box("brick", {0.0f, 0.0f}, {kBrick, kBrick});
  Log(zone);
  Log(brick);
  auto* brickCollider = brick.GetComponent<Collider2D>();
  Step();
  // One enter for each side of the pair.
  ASSERT_EQ(log.size(), 2u);
  log.clear();

  // Disabled: the exit goes to the other side at once, nothing to the disabled one.
  brickCollider->SetEnabled(false);
  EXPECT_EQ(log, (Strings{"zone:Exit:brick"}));
  // A step while the collider is disabled must add nothing, neither a second exit nor a new enter.
  Step();
  brickCollider->SetEnabled(true);
  Step();
  EXPECT_EQ(log, (Strings{"zone:Exit:brick", "zone:Enter:brick", "brick:Enter:zone"}));
  log.clear();

  brick.SetActive(false);
  EXPECT_EQ(log, (Strings{"zone:Exit:brick"}));
  brick.SetActive(true);
  Step();
  log.clear();

  scene.Destroy(&brick);
  engine.Frame(0.0f);  // destroys run at the end of the frame
  EXPECT_EQ(log, (Strings{"zone:Exit:brick"}));
  Step();
  // The exit was already sent at the destroy, so the next step must not repeat it.
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(PhysicsTest, ResizingATriggerKeepsItsContactsWithoutNewEvents) {
  GameObject& zone = Box("zone", {0.0f, 0.0f}, {1.0f, 1.0f}, true);
  GameObject& ball = Ball("ball", {0.0f, 0.0f}, {});
  Log(ball);
  Step();
  // The ball is inside both the old and the new shape, so rebuilding the shape must not show up as
  // an exit and a fresh enter.
  zone.GetComponent<BoxCollider2D>()->SetSize({1.0f, 2.0f});
  Step();
  EXPECT_EQ(log, (Strings{"ball:Enter:zone"}));
  // Moves the zone to x from 4.5 to 5.5, away from the ball at the origin, so this change is a
  // real exit.
  zone.GetComponent<BoxCollider2D>()->SetOffset({5.0f, 0.0f});
  Step();
  EXPECT_EQ(log, (Strings{"ball:Enter:zone", "ball:Exit:zone"}));
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhoCollides) {
  constexpr int kBalls = 8;
  engine.physics.IgnoreLayerCollision(kBalls, kBalls);
  EXPECT_TRUE(engine.physics.GetIgnoreLayerCollision(kBalls, kBalls));
  EXPECT_FALSE(engine.physics.GetIgnoreLayerCollision(kBalls, 0));
  GameObject& a = Ball("a", {-1.0f, 0.0f}, {10.0f, 0.0f});
  GameObject& b = Ball("b", {1.0f, 0.0f}, {-10.0f, 0.0f});
  // Layers are set after the colliders were made, so the change has to reach colliders that
  // already exist.
  a.SetLayer(kBalls);
  b.SetLayer(kBalls);
  Log(a);
  Step(15);
  EXPECT_TRUE(log.empty());
  EXPECT_GT(a.transform().Position().x, 1.0f);  // passed through

  // Ball against a brick on an ignored layer, then the pair switched back on.
  GameObject& brick = Box("brick", {4.0f, 0.0f}, {kBrick, kBrick});
  brick.SetLayer(3);
  engine.physics.IgnoreLayerCollision(kBalls, 3);
  // Carries the ball from x = 2 to 5, straight through the brick at 4. With the pair switched back
  // on, the return trip hits the brick's right side.
  Step(15);
  EXPECT_TRUE(log.empty());
  engine.physics.IgnoreLayerCollision(kBalls, 3, false);
  a.GetComponent<Rigidbody2D>()->SetVelocity({-10.0f, 0.0f});
  Step(15);
  EXPECT_EQ(log, (Strings{"a:Collision:brick"}));
}

// Destroys (or deactivates) whatever it touches, from inside the delivery.
class Breaker : public Component {
 public:
  // The modes differ in when the object goes: during the handler, at the end of the frame, or not
  // at all, only leaving the world.
  enum class Mode { DestroyNow, DestroyLater, Deactivate };
  explicit Breaker(Mode mode) : mode_(mode) {}
  void OnCollisionEnter2D(const Collision2D& c) override {
    GameObject& other = c.gameObject();
    // At most one of these branches runs, so the reference is not used again once the object has
    // been destroyed.
    if (mode_ == Mode::DestroyNow) other.scene().DestroyImmediate(&other);
    if (mode_ == Mode::DestroyLater) other.scene().Destroy(&other);
    if (mode_ == Mode::Deactivate) other.SetActive(false);
  }

 private:
  Mode mode_;
};

void PrintTo(Breaker::Mode m, std::ostream* os) {
  *os << (m == Breaker::Mode::DestroyNow     ? "DestroyNow"
          : m == Breaker::Mode::DestroyLater ? "DestroyLater"
                                             : "Deactivate");
}

class BreakerTest : public PhysicsTest, public ::testing::WithParamInterface<Breaker::Mode> {};

TEST_P(BreakerTest, HandlerThatRemovesTheOtherObjectIsSafe) {
  // Both balls start at the same x with the same speed, so they hit the tall brick in the same
  // step and the first removal happens while the other hit may still be waiting. They are also
  // inside the zone, so trigger contacts have to end too.
  GameObject& ball = Ball("ball", {-1.0f, 0.0f}, {10.0f, 0.0f});
  GameObject& zoneBall = Ball("ball2", {-1.0f, 0.5f}, {10.0f, 0.0f});
  GameObject& brick = Box("brick", {0.0f, 0.25f}, {kBrick, 1.0f});
  Box("zone", {0.0f, 0.25f}, {2.0f, 2.0f}, true);
  // The log reads the other object's name, so it has to hear of a hit before the Breaker destroys
  // that object.
  Log(brick);
  brick.AddComponent<Breaker>(GetParam());
  // In the two destroy modes the plain references dangle afterwards; a Ref turns false instead and
  // can still be tested.
  Ref<GameObject> ballRef(ball), ball2Ref(zoneBall);
  Log(ball);
  Log(zoneBall);
  // Advance is used because DestroyLater needs a frame to end, which a bare physics step does not
  // provide.
  engine.Advance(0.5, 0.02f);
  if (GetParam() == Breaker::Mode::Deactivate) {
    EXPECT_FALSE(ball.ActiveInHierarchy());
    EXPECT_FALSE(zoneBall.ActiveInHierarchy());
  } else {
    EXPECT_FALSE(ballRef);
    EXPECT_FALSE(ball2Ref);
  }
  // The brick heard both hits; removed balls hear nothing after their removal.
  EXPECT_EQ(std::count(log.begin(), log.end(), "brick:Collision:ball"), 1);
  // Exactly one for ball2 shows that removing the first ball did not lose or repeat the second
  // hit.
  EXPECT_EQ(std::count(log.begin(), log.end(), "brick:Collision:ball2"), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, BreakerTest,
                         ::testing::Values(Breaker::Mode::DestroyNow, Breaker::Mode::DestroyLater,
                                           Breaker::Mode::Deactivate));

}  // namespace
}  // namespace physics_test
