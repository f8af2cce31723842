// The three components that fit the game to a device: the safe-area container and the drag
// threshold, the panels' shifts by the safe area's aspect and a banner, and the camera's size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Diagnostics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "screens/AdaptivePositionController.h"
#include "screens/CameraConstantWidth.h"
#include "screens/CanvasManager.h"

namespace {

using salvo::AdaptivePositionController;

engine::DeviceProfile Device(int width, int height, float dpi = 420.0f, int insetTop = 0,
                             int insetBottom = 0) {
  engine::DeviceProfile p;
  p.name = "test";
  p.width = width;
  p.height = height;
  p.dpi = dpi;
  p.insetTop = insetTop;
  p.insetBottom = insetBottom;
  return p;
}

class FittingTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  engine::Scene& scene = engine.CreateScene("fit");
  std::vector<std::string> warnings;
  engine::ScopedDiagnosticsSink sink{
      [this](std::string_view line) { warnings.emplace_back(line); }};
};

// --- the panels ------------------------------------------------------------------------------

struct ShiftCase {
  const char* name;
  int width, height;
  float bottom;     // the bottom panel's shift
  float top;        // the top panel's shift
  float topBanner;  // the top panel's place while a banner shows, from its start
};

class PanelShifts : public FittingTest, public ::testing::WithParamInterface<ShiftCase> {
 protected:
  static constexpr float TOP_START = 2.0f;
  static constexpr float BOTTOM_START = -3.0f;
  void Build() {
    engine::Scene::ConstructionScope scope(scene);
    top = &scene.CreateObject("Top");
    bottom = &scene.CreateObject("Bottom");
    follower = &scene.CreateObject("Floor");
    top->transform().SetPosition({0.5f, TOP_START});
    bottom->transform().SetPosition({-0.25f, BOTTOM_START});
    follower->transform().SetPosition({0.0f, BOTTOM_START - 0.4f});
    adaptive = &scene.CreateObject("Adaptive").AddComponent<AdaptivePositionController>();
    adaptive->Setup(&top->transform(), &bottom->transform(), {}, {&follower->transform()});
  }
  float TopY() const { return top->transform().Position().y; }
  float BottomY() const { return bottom->transform().Position().y; }
  engine::GameObject* top = nullptr;
  engine::GameObject* bottom = nullptr;
  engine::GameObject* follower = nullptr;
  AdaptivePositionController* adaptive = nullptr;
};

TEST_P(PanelShifts, FollowTheSafeAreasAspectAndTheBanner) {
  const ShiftCase& c = GetParam();
  engine.screen.UseProfile(Device(c.width, c.height));
  Build();
  adaptive->SetupLimits();
  EXPECT_NEAR(BottomY(), BOTTOM_START + c.bottom, 1e-4f);
  EXPECT_NEAR(follower->transform().Position().y, BOTTOM_START - 0.4f + c.bottom, 1e-4f);
  EXPECT_NEAR(TopY(), TOP_START + c.top, 1e-4f);
  // x stays; only the height moves.
  EXPECT_FLOAT_EQ(top->transform().Position().x, 0.5f);
  EXPECT_FLOAT_EQ(bottom->transform().Position().x, -0.25f);

  // A touch zone made later takes the bottom shift for the same delta.
  engine::GameObject& zone = scene.CreateObject("TouchZone");
  zone.transform().SetPosition({0.0f, -1.0f});
  adaptive->SetBottomLimit(zone.transform(), adaptive->Delta());
  EXPECT_NEAR(zone.transform().Position().y, -1.0f + c.bottom, 1e-4f);

  adaptive->OnBannerShowed();
  EXPECT_NEAR(TopY(), TOP_START + c.topBanner, 1e-4f);
  adaptive->OnBannerShowed();  // twice is the same place
  EXPECT_NEAR(TopY(), TOP_START + c.topBanner, 1e-4f);
  // Hidden, the top is back at its start height exactly, without the top limit.
  adaptive->OnBannerHid();
  EXPECT_EQ(TopY(), TOP_START);
  // The banner moves only the top.
  EXPECT_NEAR(BottomY(), BOTTOM_START + c.bottom, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelShifts,
    ::testing::Values(
        // Delta 0.4615: a tall phone; with a banner the top ends 0.265 above its start.
        ShiftCase{"Tall", 1080, 2340, -1.8f, 0.9846f, 0.2646f},
        // Delta 0.5625 (16:9).
        ShiftCase{"SixteenByNine", 1080, 1920, -0.7f, -0.025f, -0.7f},
        // Delta exactly 0.54: the middle bottom row and the formula branch with a banner.
        ShiftCase{"AtTheBorder", 1080, 2000, -1.4f, 0.2f, -0.52f}),
    [](const ::testing::TestParamInfo<ShiftCase>& p) { return std::string(p.param.name); });

TEST_F(FittingTest, ARefitStartsFromTheStartPositionsAndKeepsThePanelsOwnMoves) {
  engine.screen.UseProfile(Device(1080, 2340));
  engine::GameObject& top = scene.CreateObject("Top");
  engine::GameObject& bottom = scene.CreateObject("Bottom");
  top.transform().SetPosition({0.0f, 2.0f});
  bottom.transform().SetPosition({0.0f, -3.0f});
  auto& adaptive = scene.CreateObject("Adaptive").AddComponent<AdaptivePositionController>();
  adaptive.Setup(&top.transform(), &bottom.transform(), {});
  EXPECT_EQ(adaptive.Refit(), 0.0f);  // before the first fit there is nothing to redo
  EXPECT_EQ(bottom.transform().Position().y, -3.0f);
  adaptive.SetupLimits();
  engine::GameObject& zone = scene.CreateObject("TouchZone");
  zone.transform().SetPosition({0.0f, -3.0f});
  adaptive.SetBottomLimit(zone.transform(), adaptive.Delta());

  // The same screen again changes nothing, however often.
  EXPECT_EQ(adaptive.Refit(), 0.0f);
  EXPECT_EQ(adaptive.Refit(), 0.0f);
  EXPECT_NEAR(bottom.transform().Position().y, -4.8f, 1e-4f);
  EXPECT_NEAR(top.transform().Position().y, 2.9846f, 1e-4f);

  // The panel rose by a shot; then the window turns 16:9: the shifts of 16:9 from the start,
  // the rise kept.
  bottom.transform().SetPosition({0.0f, -4.8f + 0.3f});
  engine.screen.UseProfile(Device(1080, 1920));
  EXPECT_NEAR(adaptive.Refit(), 1.1f, 1e-4f);
  EXPECT_NEAR(bottom.transform().Position().y, -3.0f - 0.7f + 0.3f, 1e-4f);
  EXPECT_NEAR(zone.transform().Position().y, -3.0f - 0.7f, 1e-4f);
  EXPECT_NEAR(top.transform().Position().y, 2.0f - 0.025f, 1e-4f);
  // And back: exactly where the first fit put them.
  engine.screen.UseProfile(Device(1080, 2340));
  adaptive.Refit();
  EXPECT_NEAR(bottom.transform().Position().y, -4.8f + 0.3f, 1e-4f);
  EXPECT_NEAR(top.transform().Position().y, 2.9846f, 1e-4f);

  // A refit while a banner shows keeps the banner's place for the new delta.
  adaptive.OnBannerShowed();
  engine.screen.UseProfile(Device(1080, 1920));
  adaptive.Refit();
  EXPECT_NEAR(top.transform().Position().y, 2.0f - 0.7f, 1e-4f);
}

// --- the camera ------------------------------------------------------------------------------

struct CameraCase {
  const char* name;
  int width, height;
  float widthOrHeight;
  float size;  // for a start size of 5
};

class CameraFit : public FittingTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraFit, BlendsBetweenKeepingTheDesignWidthAndTheStartSize) {
  const CameraCase& c = GetParam();
  engine.screen.UseProfile(Device(c.width, c.height));
  engine::GameObject& object = scene.CreateObject("Main Camera");
  auto& camera = object.AddComponent<engine::Camera>();
  camera.SetOrthographicSize(5.0f);
  auto& fit = object.AddComponent<salvo::CameraConstantWidth>();
  fit.SetCamera(&camera);
  fit.SetWidthOrHeight(c.widthOrHeight);
  fit.Refit();  // not started yet: nothing happens
  EXPECT_EQ(camera.OrthographicSize(), 5.0f);
  engine.Frame(0.016f);
  EXPECT_NEAR(camera.OrthographicSize(), c.size, 1e-3f);
  EXPECT_EQ(fit.InitialSize(), 5.0f);
  // Fitting again, or after another screen and back, starts from the start size.
  fit.Refit();
  EXPECT_NEAR(camera.OrthographicSize(), c.size, 1e-3f);
  engine.screen.UseProfile(Device(1536, 2048));
  fit.Refit();
  engine.screen.UseProfile(Device(c.width, c.height));
  fit.Refit();
  EXPECT_NEAR(camera.OrthographicSize(), c.size, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraFit,
                         ::testing::Values(
                             // 5 x 0.5625 / 0.4615: the design's width on a tall phone.
                             CameraCase{"TallKeepsTheWidth", 1080, 2340, 0.0f, 6.094f},
                             CameraCase{"TallKeepsTheHeight", 1080, 2340, 1.0f, 5.0f},
                             CameraCase{"TallHalfWay", 1080, 2340, 0.5f, 5.547f},
                             CameraCase{"DesignAspect", 1080, 1920, 0.0f, 5.0f},
                             // On 3:4 the width alone would show 3.75 above and below the centre.
                             CameraCase{"TabletKeepsTheWidth", 1536, 2048, 0.0f, 3.75f},
                             CameraCase{"TabletGameBlend", 1536, 2048, 0.8f, 4.75f}),
                         [](const ::testing::TestParamInfo<CameraCase>& p) {
                           return std::string(p.param.name);
                         });

TEST(CameraConstantWidthTest, VerticalFieldOfViewFromAHorizontalOne) {
  EXPECT_NEAR(salvo::CameraConstantWidth::CalcVerticalFov(90.0f, 1.0f), 90.0f, 1e-3f);
  EXPECT_NEAR(salvo::CameraConstantWidth::CalcVerticalFov(90.0f, 2.0f), 53.1301f, 1e-3f);
  // The design's view: 60 degrees high on 9:16 is this wide.
  EXPECT_NEAR(salvo::CameraConstantWidth::CalcVerticalFov(60.0f, 16.0f / 9.0f), 35.9834f, 1e-3f);
}

// --- the canvas ------------------------------------------------------------------------------

struct DpiCase {
  float dpi;
  int threshold;  // from 10
};

class DragThreshold : public FittingTest, public ::testing::WithParamInterface<DpiCase> {};

TEST_P(DragThreshold, GrowsWithTheDensityAboveOneHundredSixtyDpiAndNeverTwice) {
  engine.screen.UseProfile(Device(1080, 1920, GetParam().dpi));
  engine.input.Events().SetPixelDragThreshold(10);
  engine::GameObject& canvas = scene.CreateObject("Canvas");
  auto& manager = canvas.AddComponent<salvo::CanvasManager>();
  EXPECT_EQ(engine.input.Events().PixelDragThreshold(), GetParam().threshold);
  // Shown again, or fitted again after a resize, it is worked out from the first 10.
  canvas.SetActive(false);
  canvas.SetActive(true);
  manager.Refit();
  EXPECT_EQ(engine.input.Events().PixelDragThreshold(), GetParam().threshold);
}

INSTANTIATE_TEST_SUITE_P(Cases, DragThreshold,
                         ::testing::Values(DpiCase{480.0f, 30}, DpiCase{440.0f, 27},
                                           DpiCase{160.0f, 10}, DpiCase{120.0f, 10}));

struct BadSafeArea {
  const char* name;
  engine::DeviceProfile device;
};

class BadSafeAreas : public FittingTest, public ::testing::WithParamInterface<BadSafeArea> {};

TEST_P(BadSafeAreas, CountAsTheFullScreenWithOneWarning) {
  engine.screen.UseProfile(GetParam().device);
  const engine::DeviceProfile& d = GetParam().device;
  EXPECT_EQ(engine.screen.SafeArea(),
            (engine::Rect{0, 0, static_cast<float>(d.width), static_cast<float>(d.height)}));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("safe area"), std::string::npos) << warnings[0];
  // Read again and fitted: no more lines.
  engine::GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::RectTransform>();
  auto& manager = canvas.AddComponent<salvo::CanvasManager>();
  engine::GameObject& safe = scene.CreateObject("Safe", &canvas.transform());
  auto& rect = safe.AddComponent<engine::RectTransform>();
  manager.SetSafeAreaRect(&rect);
  manager.Refit();
  EXPECT_EQ(rect.AnchorMin(), (engine::Vec2{0.0f, 0.0f}));
  EXPECT_EQ(rect.AnchorMax(), (engine::Vec2{1.0f, 1.0f}));
  EXPECT_EQ(warnings.size(), 1u);
}

engine::DeviceProfile Insets(int left, int top, int right, int bottom) {
  engine::DeviceProfile p = Device(1080, 2340);
  p.insetLeft = left;
  p.insetTop = top;
  p.insetRight = right;
  p.insetBottom = bottom;
  return p;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSafeAreas,
    ::testing::Values(BadSafeArea{"NoHeight", Insets(0, 2000, 0, 340)},
                      BadSafeArea{"NoWidth", Insets(540, 0, 540, 0)},
                      BadSafeArea{"TallerThanTheScreen", Insets(0, -100, 0, 0)},
                      BadSafeArea{"OutsideOnTheLeft", Insets(-20, 0, 20, 0)},
                      BadSafeArea{"InsetsPastEachOther", Insets(0, 1500, 0, 1500)}),
    [](const ::testing::TestParamInfo<BadSafeArea>& p) { return std::string(p.param.name); });

TEST_F(FittingTest, ASafeAreaGivenToTheCanvasIsCheckedToo) {
  engine.screen.UseProfile(Device(1080, 2340, 440, 132, 63));
  EXPECT_TRUE(warnings.empty());
  engine::GameObject& canvas = scene.CreateObject("Canvas");
  auto& manager = canvas.AddComponent<salvo::CanvasManager>();
  engine::GameObject& safe = scene.CreateObject("Safe", &canvas.transform());
  auto& rect = safe.AddComponent<engine::RectTransform>();
  manager.SetSafeArea({0, 63, 1080, 2145}, rect);
  EXPECT_NEAR(rect.AnchorMin().y, 63.0f / 2340.0f, 1e-6f);
  EXPECT_TRUE(warnings.empty());
  manager.SetSafeArea({0, 0, 1080, 0}, rect);
  EXPECT_EQ(rect.AnchorMin(), (engine::Vec2{0.0f, 0.0f}));
  EXPECT_EQ(rect.AnchorMax(), (engine::Vec2{1.0f, 1.0f}));
  manager.SetSafeArea({0, 0, 1200, 2340}, rect);
  EXPECT_EQ(rect.AnchorMax(), (engine::Vec2{1.0f, 1.0f}));
  EXPECT_EQ(warnings.size(), 2u);
  // A banner's strip comes off the top of the safe area, and goes back when it hides.
  manager.SetSafeAreaRect(&rect);
  manager.SetTopBannerHeight(137.5f);
  EXPECT_NEAR(rect.AnchorMax().y, (2340.0f - 132.0f - 137.5f) / 2340.0f, 1e-6f);
  manager.SetTopBannerHeight(0.0f);
  EXPECT_NEAR(rect.AnchorMax().y, (2340.0f - 132.0f) / 2340.0f, 1e-6f);
  // A bottom banner's strip comes off its bottom; one as tall as the safe area, or taller,
  // leaves it whole.
  const float safeHeight = 2340.0f - 132.0f - 63.0f;
  const struct {
    float banner;
    float bottom;  // pixels from the screen's bottom edge
    float top;
  } bottoms[] = {{137.5f, 63.0f + 137.5f, 2340.0f - 132.0f},
                 {0.0f, 63.0f, 2340.0f - 132.0f},
                 {safeHeight, 63.0f, 2340.0f - 132.0f},
                 {safeHeight + 10.0f, 63.0f, 2340.0f - 132.0f},
                 {-5.0f, 63.0f, 2340.0f - 132.0f}};
  for (const auto& b : bottoms) {
    SCOPED_TRACE(b.banner);
    manager.SetBottomBannerHeight(b.banner);
    EXPECT_NEAR(rect.AnchorMin().y, b.bottom / 2340.0f, 1e-6f);
    EXPECT_NEAR(rect.AnchorMax().y, b.top / 2340.0f, 1e-6f);
  }
  manager.SetBottomBannerHeight(safeHeight - 1.0f);
  EXPECT_NEAR(rect.AnchorMin().y, (63.0f + safeHeight - 1.0f) / 2340.0f, 1e-6f);
}

TEST_F(FittingTest, AScreenChangeIsReportedOnceAfterTheFirstFit) {
  engine::GameObject& canvas = scene.CreateObject("Canvas");
  auto& manager = canvas.AddComponent<salvo::CanvasManager>();
  int changes = 0;
  manager.OnScreenChanged.Add(engine::HandlerId::Key(this, 1), [&] { ++changes; });
  engine.screen.UseProfile(Device(1080, 2340));
  engine.Frame(0.016f);
  EXPECT_EQ(changes, 0);  // nothing fitted yet
  manager.Refit();
  engine.Frame(0.016f);
  EXPECT_EQ(changes, 0);
  engine.screen.SetDesktop(600, 960, 96.0f);  // the window: no change while a device is used
  engine.Frame(0.016f);
  EXPECT_EQ(changes, 0);
  engine.screen.UseProfile(Device(1080, 1920));
  engine.Frame(0.016f);
  engine.Frame(0.016f);
  EXPECT_EQ(changes, 1);
}

}  // namespace
