/*
 * Checks the arithmetic between world units, screen pixels and target pixels. A camera takes its
 * scale from the screen height and its orthographic size, which is half the visible height in
 * world units. A Viewport then fits the screen into a window of another shape, with bars where the
 * shapes differ. Conversions are tested both ways, so a slip in one direction shows up against the
 * other.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Camera.h"

namespace {

using engine::Camera;
using engine::Engine;
using engine::Vec2;
using engine::Viewport;

struct CameraCase {
  int screenW, screenH;
  float orthoSize;
  Vec2 cameraPos;
  Vec2 world;
  Vec2 screen;  // expected, pixels with y down
};

void PrintTo(const CameraCase& c, std::ostream* os) {
  *os << "world (" << c.world.x << ", " << c.world.y << ") on " << c.screenW << "x" << c.screenH;
}

class CameraConversions : public testing::TestWithParam<CameraCase> {};

TEST_P(CameraConversions, WorldAndScreenPointsMapBothWays) {
  const CameraCase& c = GetParam();
  Engine engine;
  // The camera reads its pixel size from the engine's screen, so this must be set before any point
  // is converted.
  engine.screen.SetDesktop(c.screenW, c.screenH, 96);
  auto& cam = engine.CreateScene("s").CreateObject("cam").AddComponent<Camera>();
  cam.transform().SetPosition(c.cameraPos);
  cam.SetOrthographicSize(c.orthoSize);

  Vec2 s = cam.WorldToScreenPoint(c.world);
  EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
  EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
  Vec2 back = cam.ScreenToWorldPoint(s);
  EXPECT_NEAR(back.x, c.world.x, 1e-4f);
  EXPECT_NEAR(back.y, c.world.y, 1e-4f);
}

// A view of size 5 is 10 units tall, so 960 pixels give 96 per unit. The point (1, 2) lands at 270
// + 96 = 366 and 480 - 192 = 288. The point (-2.8125, -5) is 270 pixels left and 480 down from the
// centre, the bottom left corner. With the camera at (1, -1), the point (1, 4) is 5 units above it
// and so on the top edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraConversions,
    testing::Values(
        // The camera's position is the screen's centre.
        CameraCase{540, 960, 5.0f, {0, 0}, {0, 0}, {270, 480}},
        // 96 pixels per unit; world y up is screen y down.
        CameraCase{540, 960, 5.0f, {0, 0}, {1, 2}, {366, 288}},
        CameraCase{540, 960, 5.0f, {0, 0}, {-2.8125f, -5}, {0, 960}},
        // A moved camera and a tall notched screen (1080 x 2340, 234 px per unit).
        CameraCase{1080, 2340, 5.0f, {1, -1}, {1, 4}, {540, 0}},
        CameraCase{1080, 2340, 5.0f, {1, -1}, {2, -1}, {774, 1170}}));

TEST(Camera, ViewSizeFollowsTheScreenAspect) {
  Engine engine;
  auto& cam = engine.CreateScene("s").CreateObject("cam").AddComponent<Camera>();
  cam.SetOrthographicSize(6.4f);
  // The height is fixed at 2 x 6.4 = 12.8 units and the width follows the aspect: 12.8 x 720 /
  // 1280 = 7.2. The camera is not told about this change or the profile below; it has to pick them
  // up from the screen.
  engine.screen.SetDesktop(720, 1280, 96);
  EXPECT_NEAR(cam.ViewSize().x, 7.2f, 1e-4f);
  EXPECT_NEAR(cam.ViewSize().y, 12.8f, 1e-4f);
  EXPECT_TRUE(engine.screen.UseProfile("notch"));
  EXPECT_NEAR(cam.Aspect(), 1080.0f / 2340.0f, 1e-5f);
  EXPECT_NEAR(cam.PixelsPerUnit(), 2340.0f / 12.8f, 1e-3f);
}

TEST(Camera, TargetPointsGoThroughTheLetterbox) {
  Engine engine;
  auto& cam = engine.CreateScene("s").CreateObject("cam").AddComponent<Camera>();
  cam.SetOrthographicSize(5.0f);
  // A 1080 x 1920 screen shown in a 1000 x 960 window: 540 x 960 centred, half scale.
  cam.SetViewport(Viewport::Fit({1000, 960}, {1080, 1920}));
  // The fitted area is 540 wide, so the bars are (1000 - 540) / 2 = 230 each and its middle is 230
  // + 270 = 500. Its 960 pixels of height show 10 units, hence 96 per unit.
  Vec2 centre = cam.WorldToTargetPoint({0, 0});
  EXPECT_NEAR(centre.x, 500.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
  Vec2 top = cam.WorldToTargetPoint({0, 5});
  EXPECT_NEAR(top.y, 0.0f, 1e-3f);
  EXPECT_NEAR(cam.TargetPixelsPerUnit(), 96.0f, 1e-3f);
}

struct FitCase {
  Vec2 target, screen;
  engine::Rect rect;
  float scale;
};

void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.target.x << "x" << c.target.y << " on " << c.screen.x << "x" << c.screen.y;
}

class ViewportFit : public testing::TestWithParam<FitCase> {};

TEST_P(ViewportFit, LetterboxesToTheScreenAspect) {
  const FitCase& c = GetParam();
  Viewport v = Viewport::Fit(c.target, c.screen);
  EXPECT_NEAR(v.rect.x, c.rect.x, 1e-3f);
  EXPECT_NEAR(v.rect.y, c.rect.y, 1e-3f);
  EXPECT_NEAR(v.rect.width, c.rect.width, 1e-3f);
  EXPECT_NEAR(v.rect.height, c.rect.height, 1e-3f);
  EXPECT_NEAR(v.scale, c.scale, 1e-5f);
  // A scale of zero cannot be undone, so the way there and back is checked only for a visible
  // area.
  if (v.scale > 0.0f) {
    Vec2 p = v.TargetToScreen(v.ScreenToTarget({12, 34}));
    EXPECT_NEAR(p.x, 12.0f, 1e-3f);
    EXPECT_NEAR(p.y, 34.0f, 1e-3f);
  }
}

// The smaller of the two ratios is the scale. For 540 x 1200 showing 720 x 1280 these are 0.75 and
// 0.9375, so 0.75 wins: the picture is 540 x 960 and (1200 - 960) / 2 = 120 is left above and
// below.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewportFit,
    testing::Values(FitCase{{540, 960}, {540, 960}, {0, 0, 540, 960}, 1.0f},
                    // Wider window: bars left and right.
                    FitCase{{800, 960}, {540, 960}, {130, 0, 540, 960}, 1.0f},
                    // Taller window: bars above and below.
                    FitCase{{540, 1200}, {720, 1280}, {0, 120, 540, 960}, 0.75f},
                    // A window shrunk to nothing draws nothing and does not divide by zero.
                    FitCase{{0, 0}, {540, 960}, {0, 0, 0, 0}, 0.0f}));

}  // namespace
