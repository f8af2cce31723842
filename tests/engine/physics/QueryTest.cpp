/*
 * Checks the engine's physics queries (circle casts, rays, point overlaps) against small scenes
 * whose answers can be worked out by hand. Each test builds its objects through the shared
 * fixture, calls Step() so that they reach the physics world, then queries engine.physics and
 * compares the result. The exact contact geometry is covered by a table of cases run through one
 * parameterised test. The single tests after it cover layer masks, triggers, unusable input,
 * overlap order, transform changes and concave polygons.
 */
#include <cmath>
#include <limits>

#include "PhysicsFixture.h"
#include "engine/physics/PolygonCollider2D.h"

namespace physics_test {
namespace {

// One cast and the contact it should report. The direction need not have unit length: the test
// normalises it before working out the centre, so distance is measured in world units along the
// path.
struct CastCase {
  const char* name;
  Vec2 origin;
  Vec2 direction;
  float distance;  // expected travel to contact
  Vec2 point;
  Vec2 normal;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages instead of its raw bytes.
void PrintTo(const CastCase& c, std::ostream* os) {
  *os << c.name;
}

class CircleCastTest : public PhysicsTest, public ::testing::WithParamInterface<CastCase> {};

// A brick of 0.432 at (2, 0): its faces are at x = 1.784 and 2.216, y = ±0.216.
TEST_P(CircleCastTest, ReportsTheTrueSurfaceContact) {
  const CastCase& c = GetParam();
  Box("brick", {2.0f, 0.0f}, {kBrick, kBrick});
  Step();  // casts see the world as of the last step
  RaycastHit2D hit = engine.physics.CircleCast(c.origin, kBallRadius, c.direction, 12.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject().Name(), "brick");
  // The distance is how far the circle's centre travels, not how far away the surface is: head on,
  // it is the gap to the face less one radius.
  EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  EXPECT_NEAR(hit.point.x, c.point.x, 1e-4f);
  EXPECT_NEAR(hit.point.y, c.point.y, 1e-4f);
  EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
  EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
  // The centroid is the circle's centre at contact, one radius off the surface.
  Vec2 centre = c.origin + c.direction.Normalized() * c.distance;
  EXPECT_NEAR(hit.centroid.x, centre.x, 1e-4f);
  EXPECT_NEAR(hit.centroid.y, centre.y, 1e-4f);
  EXPECT_NEAR(Vec2::Distance(hit.centroid, hit.point), kBallRadius, 1e-4f);
  // The fraction is relative to the cast length of 12 passed above, so the two numbers have to
  // change together.
  EXPECT_NEAR(hit.fraction, c.distance / 12.0f, 1e-5f);
}

const float kFace = 2.0f - kBrick * 0.5f;
// Expected values come from plain geometry. In Diagonal the centre must advance kFace -
// kBallRadius in x; with a slope of 0.5 the path is sqrt(1 + 0.25) times longer, and y rises by
// half the x travel from -1. In Corner the centre passes 0.03 above the vertex, so at contact it
// is sqrt(r² - 0.03²) to its left, r being the ball's radius, and the normal is that offset
// divided by r.
INSTANTIATE_TEST_SUITE_P(
    Cases, CircleCastTest,
    ::testing::Values(
        CastCase{"HeadOn", {0.0f, 0.0f}, {1.0f, 0.0f}, kFace - kBallRadius, {kFace, 0.0f}, {-1, 0}},
        CastCase{
            "OffCentre", {0.0f, 0.2f}, {1.0f, 0.0f}, kFace - kBallRadius, {kFace, 0.2f}, {-1, 0}},
        CastCase{"FromAbove",
                 {2.1f, 3.0f},
                 {0.0f, -1.0f},
                 3.0f - 0.216f - kBallRadius,
                 {2.1f, 0.216f},
                 {0, 1}},
        CastCase{"Diagonal",
                 {0.0f, -1.0f},
                 {1.0f, 0.5f},
                 (kFace - kBallRadius) * std::sqrt(1.25f),
                 {kFace, -1.0f + 0.5f * (kFace - kBallRadius)},
                 {-1, 0}},
        // Grazing the corner: the circle touches the vertex (1.784, 0.216) from its left.
        CastCase{"Corner",
                 {0.0f, 0.216f + 0.03f},
                 {1.0f, 0.0f},
                 kFace - std::sqrt(kBallRadius* kBallRadius - 0.03f * 0.03f),
                 {kFace, 0.216f},
                 {-std::sqrt(kBallRadius * kBallRadius - 0.03f * 0.03f) / kBallRadius,
                  0.03f / kBallRadius}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, CircleCastPicksTheNearestAndHonoursTheMask) {
  GameObject& near = Box("near", {2.0f, 0.0f}, {kBrick, kBrick});
  Box("far", {4.0f, 0.0f}, {kBrick, kBrick});
  GameObject& end = Box("end", {0.0f, -3.0f}, {5.0f, 0.2f}, true);
  end.SetTag("sceneEnd");
  near.SetLayer(5);
  Step();
  auto& p = engine.physics;
  EXPECT_EQ(p.CircleCast({0, 0}, kBallRadius, {1, 0}, 12.0f).collider->gameObject().Name(), "near");
  // The mask has one bit per layer. Clearing bit 5 hides "near", which was put on layer 5, so the
  // cast goes on to the brick behind it.
  EXPECT_EQ(
      p.CircleCast({0, 0}, kBallRadius, {1, 0}, 12.0f, ~(1u << 5)).collider->gameObject().Name(),
      "far");
  // Triggers are hit too (the aim preview looks for the bottom line).
  RaycastHit2D down = p.CircleCast({0, 0}, kBallRadius, {0, -1}, 12.0f);
  ASSERT_TRUE(down);
  EXPECT_TRUE(down.collider->gameObject().CompareTag("sceneEnd"));
  // The centre would have to travel 1.784 less the radius to touch "near", more than the 1.0
  // allowed.
  EXPECT_FALSE(p.CircleCast({0, 0}, kBallRadius, {1, 0}, 1.0f));  // too short
  EXPECT_FALSE(p.CircleCast({0, 0}, kBallRadius, {-1, 0}, 12.0f));
}

TEST_F(PhysicsTest, DegenerateCastsReturnNoHitAndNeverCrash) {
  Box("brick", {2.0f, 0.0f}, {kBrick, kBrick});
  Step();
  auto& p = engine.physics;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Each of these lacks a usable path: no length, no direction, a negative or NaN distance, or a
  // NaN origin. All must come back as an empty hit, even with a brick straight ahead.
  EXPECT_FALSE(p.CircleCast({0, 0}, kBallRadius, {1, 0}, 0.0f));
  EXPECT_FALSE(p.CircleCast({0, 0}, kBallRadius, {0, 0}, 12.0f));
  EXPECT_FALSE(p.CircleCast({0, 0}, kBallRadius, {1, 0}, -3.0f));
  EXPECT_FALSE(p.CircleCast({0, 0}, kBallRadius, {1, 0}, nan));
  EXPECT_FALSE(p.CircleCast({nan, 0}, kBallRadius, {1, 0}, 12.0f));
  EXPECT_FALSE(p.Raycast({0, 0}, {0, 0}, 12.0f));
  // An endless cast, a zero or negative radius (a point), still find the brick.
  EXPECT_TRUE(p.CircleCast({0, 0}, kBallRadius, {1, 0}, inf));
  // With no radius to subtract, the travel is the whole way to the face, 1.784.
  EXPECT_NEAR(p.CircleCast({0, 0}, 0.0f, {1, 0}, 12.0f).distance, kFace, 0.002f);
  EXPECT_TRUE(p.CircleCast({0, 0}, -1.0f, {1, 0}, 12.0f));
  // Starting inside: a hit at the origin.
  RaycastHit2D inside = p.CircleCast({2, 0}, kBallRadius, {1, 0}, 12.0f);
  ASSERT_TRUE(inside);
  // The cast starts at the brick's centre, so there is no travel. The expected normal points
  // straight back against the cast direction.
  EXPECT_EQ(inside.distance, 0.0f);
  EXPECT_EQ(inside.normal, (Vec2{-1, 0}));
}

TEST_F(PhysicsTest, RaycastHitsTheSurface) {
  Box("brick", {2.0f, 0.0f}, {kBrick, kBrick});
  Step();
  // At y = 0.1 the ray is within the brick's half height of 0.216, so it meets the left face
  // squarely and keeps its y.
  RaycastHit2D hit = engine.physics.Raycast({0, 0.1f}, {1, 0}, 12.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.distance, kFace, 1e-4f);
  EXPECT_NEAR(hit.point.y, 0.1f, 1e-5f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
  // An empty mask matches no layer, so the same ray finds nothing.
  EXPECT_FALSE(engine.physics.Raycast({0, 0.1f}, {1, 0}, 12.0f, 0u));
}

// The boxes are nested along x: "back" spans -1 to 1, "front" 0 to 1 and "hidden" -0.25 to 0.25.
// Where several cover the point, the one created last is expected.
TEST_F(PhysicsTest, OverlapPointFindsTheNewestColliderUnderThePoint) {
  Box("back", {0.0f, 0.0f}, {2.0f, 2.0f});
  Box("front", {0.5f, 0.0f}, {1.0f, 1.0f});
  GameObject& hidden = Box("hidden", {0.0f, 0.0f}, {0.5f, 0.5f});
  hidden.SetLayer(7);
  Step();
  auto& p = engine.physics;
  EXPECT_EQ(p.OverlapPoint({0.6f, 0.0f}, ~(1u << 7))->gameObject().Name(), "front");
  EXPECT_EQ(p.OverlapPoint({-0.6f, 0.0f})->gameObject().Name(), "back");
  EXPECT_EQ(p.OverlapPoint({0.0f, 0.0f})->gameObject().Name(), "hidden");
  EXPECT_EQ(p.OverlapPoint({3.0f, 0.0f}), nullptr);
}

TEST_F(PhysicsTest, ScaleAndMovesByCodeReachTheShapes) {
  GameObject& brick = Box("brick", {2.0f, 0.0f}, {kBrick, kBrick});
  brick.transform().SetLocalScale({2.0f, 2.0f});
  Step();
  auto& p = engine.physics;
  // Doubling the scale doubles the half width to 0.432, which puts the near face at 2 - 0.432 =
  // 1.568.
  EXPECT_NEAR(p.Raycast({0, 0}, {1, 0}, 12.0f).distance, 2.0f - kBrick, 1e-4f);
  brick.transform().SetPosition({3.0f, 0.0f});
  brick.transform().SetRotation(45.0f);
  Step();
  // Turned by 45 degrees, the square points a corner at the ray. The corner lies 0.432 * sqrt(2),
  // about 0.611, from the centre, so the hit comes at about 2.389.
  EXPECT_NEAR(p.Raycast({0, 0}, {1, 0}, 12.0f).distance, 3.0f - kBrick * std::sqrt(2.0f), 1e-4f);
  // The old position must be empty, which shows that the shape was moved and not left behind.
  EXPECT_EQ(p.OverlapPoint({2.0f, 0.0f}), nullptr);
}

TEST_F(PhysicsTest, ConcavePolygonIsSplitIntoTriangles) {
  GameObject& go = scene.CreateObject("vee");
  // A "V" with its notch opening upwards: the notch is empty space.
  auto& poly = go.AddComponent<PolygonCollider2D>();
  // The last point, (0, 0), is the bottom of the notch. A convex hull of these points would fill
  // the notch and wrongly contain (0, 0.5).
  poly.SetPoints({{-1, 1}, {-1, -1}, {1, -1}, {1, 1}, {0, 0}});
  Step();
  EXPECT_EQ(engine.physics.OverlapPoint({0.0f, 0.5f}), nullptr);
  EXPECT_EQ(engine.physics.OverlapPoint({0.0f, -0.5f}), &poly);
  // Inside the left arm, close to the notch: at x = -0.8 the slanted edge is at y = 0.8, just
  // above this point.
  EXPECT_EQ(engine.physics.OverlapPoint({-0.8f, 0.7f}), &poly);
}

}  // namespace
}  // namespace physics_test
