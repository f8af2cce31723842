// The game scene fitted to a device: on every profile, with and without a banner, the whole
// field shows between the top bar and the screen's bottom edge; a screen that changes while
// the game runs is fitted again from the start, never on top of the last fit.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Diagnostics.h"
#include "engine/render/SpriteRenderer.h"
#include "field/SpriteButton.h"
#include "game/flow/GameSceneFixture.h"
#include "screens/AdaptivePositionController.h"
#include "screens/CanvasManager.h"
#include "screens/GameView.h"
#include "services/AdsManager.h"

namespace salvo::testing {
namespace {

class ScreenFitTest : public GameSceneFixture {
 protected:
  void SetUp() override { AddLevel({{5, 0, 3}, {0, 15, 2}, {10, 15, 2}}); }
  void UseDevice(const char* name) {
    const engine::DeviceProfile* profile = engine::Screen::FindProfile(name);
    ASSERT_NE(profile, nullptr);
    device = *profile;
  }
  engine::Camera& Camera() const { return *game.field.camera; }
  float TopY() const { return game.field.topPanel->transform().Position().y; }
  float BottomY() const { return game.field.bottomPanel->transform().Position().y; }
  // Screen pixels from the top edge of a world height.
  float ScreenY(float worldY) const { return Camera().WorldToScreenPoint({0.0f, worldY}).y; }
  // The game screen's top bar card, in screen pixels: top and bottom edge.
  std::pair<float, float> CardEdges() const {
    engine::GameObject* card =
        FindChild(game.views->GetView<BaseView>(EView::GAME)->gameObject(), "Top Panel");
    auto* rect = card->GetComponent<engine::RectTransform>();
    auto* canvas = card->GetComponentInParent<engine::Canvas>();
    engine::Rect r = rect->CanvasRect();
    return {canvas->CanvasToScreen({0.0f, r.y + r.height}).y,
            canvas->CanvasToScreen({0.0f, r.y}).y};
  }
  // The lowest drawn point of the ability buttons, in world units.
  float FloorButtonsBottom() const {
    float lowest = 1e9f;
    std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
      if (auto* sprite = o.GetComponent<engine::SpriteRenderer>())
        lowest = std::min(lowest, o.transform().Position().y - sprite->WorldSize().y * 0.5f);
      for (const auto& child : o.Children())
        walk(*child);
    };
    for (const auto& child : game.abilities->gameObject().Children())
      if (child->GetComponent<SpriteButton>()) walk(*child);
    return lowest;
  }
};

struct FitCase {
  const char* device;
  bool banner;
};

void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.device << (c.banner ? " with a banner" : "");
}

class FieldOnEveryDevice : public ScreenFitTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FieldOnEveryDevice, ShowsWholeBetweenTheTopBarAndTheBottomEdge) {
  UseDevice(GetParam().device);
  bannerFill = GetParam().banner;
  Start();
  PlayFromMain();
  // Every ability button on show, as when the player may use them.
  for (const auto& child : game.abilities->gameObject().Children())
    child->SetActive(true);
  const FieldGeometry g(resources.configs.BlockSize());
  const engine::Screen& screen = engine->screen;
  const engine::Rect safe = screen.SafeArea();
  const float height = static_cast<float>(screen.Height());
  const float safeTop = height - (safe.y + safe.height);  // pixels from the top edge
  const float safeBottom = height - safe.y;
  const float banner = game.ads->TopBannerHeight();
  EXPECT_EQ(banner > 0.0f, GetParam().banner);
  SCOPED_TRACE(std::string(GetParam().device) + (GetParam().banner ? " with a banner" : ""));

  // The walls and the frame are inside the view from side to side.
  EXPECT_GE(Camera().ViewSize().x * 0.5f, g.WallInnerX() + 0.025f);
  // The top bar: under the notch and the banner, above the field's top border.
  auto [cardTop, cardBottom] = CardEdges();
  EXPECT_GE(cardTop, safeTop + banner - 0.5f);
  EXPECT_LE(cardBottom, ScreenY(TopY() + 0.025f));
  // The floor's buttons are above the home bar; the floor reaches the screen's bottom edge.
  EXPECT_LE(ScreenY(FloorButtonsBottom()), safeBottom);
  EXPECT_GE(ScreenY(BottomY() - 1.5f), height);
  // Sixteen rows fit above the loss line: the bottom row's bricks are clear of it.
  const float lossLine = game.field.sceneEndCommon->transform().Position().y + 0.02f;
  EXPECT_GT(TopY() - 16.0f * g.BlockSize(), lossLine + 0.2f * g.BlockSize());
  // The bricks are placed on the grid that hangs from the top.
  const float topBrick = Bricks().LevelBricks().front()->transform().Position().y;
  EXPECT_NEAR(topBrick, TopY() - 0.5f * g.BlockSize(), 1e-4f);
  // Nothing of the level was lost to the fit.
  EXPECT_TRUE(IsOpen(EView::GAME));
  EXPECT_EQ(Bricks().LevelBricksCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Profiles, FieldOnEveryDevice,
                         ::testing::Values(FitCase{"phone", false}, FitCase{"phone", true},
                                           FitCase{"notch", false}, FitCase{"notch", true},
                                           FitCase{"tablet", false}, FitCase{"tablet", true}),
                         [](const ::testing::TestParamInfo<FitCase>& p) {
                           return std::string(p.param.device) + (p.param.banner ? "Banner" : "");
                         });

TEST_F(ScreenFitTest, ALevelStartsFromTheFittedBottomPanel) {
  UseDevice("notch");
  Start();
  const float fitted = BottomY();
  EXPECT_LT(fitted, FieldGeometry(resources.configs.BlockSize()).SceneEndY());
  PlayFromMain();
  Shoot({2.0f, 3.0f});
  EXPECT_GT(BottomY(), fitted);  // the panel rose after the shot
  // A new level puts the panel (and the cannon's zone) back at the fitted start.
  game.mover->ResetPositions();
  EXPECT_FLOAT_EQ(BottomY(), fitted);
  EXPECT_FLOAT_EQ(TouchZone().transform().Position().y, fitted);
}

// What a fresh game shows on a device, to compare a refitted one with.
struct Fit {
  float top, bottom, zone, camera, safeTop, safeBottom;
  int dragThreshold;
};

TEST_F(ScreenFitTest, AScreenChangedWhileTheGameRunsIsFittedFromTheStart) {
  auto measure = [this] {
    engine::RectTransform& safe =
        *game.field.camera->scene().FindComponent<CanvasManager>()->SafeArea();
    return Fit{TopY(),
               BottomY(),
               TouchZone().transform().Position().y,
               Camera().OrthographicSize(),
               safe.AnchorMax().y,
               safe.AnchorMin().y,
               engine->input.Events().PixelDragThreshold()};
  };
  auto expectSame = [](const Fit& a, const Fit& b, float rise) {
    EXPECT_NEAR(a.top, b.top, 1e-4f);
    EXPECT_NEAR(a.bottom, b.bottom + rise, 1e-4f);
    EXPECT_NEAR(a.zone, b.zone + rise, 1e-4f);
    EXPECT_NEAR(a.camera, b.camera, 1e-4f);
    EXPECT_NEAR(a.safeTop, b.safeTop, 1e-6f);
    EXPECT_NEAR(a.safeBottom, b.safeBottom, 1e-6f);
    EXPECT_EQ(a.dragThreshold, b.dragThreshold);
  };
  // Fresh games on the notched phone and on the tablet.
  UseDevice("notch");
  Start();
  PlayFromMain();
  const Fit notch = measure();
  UseDevice("tablet");
  Start();
  PlayFromMain();
  const Fit tablet = measure();

  // A game on the phone, one shot into its level: the panel has risen.
  UseDevice("phone");
  Start();
  PlayFromMain();
  const Fit phone = measure();
  Shoot({2.0f, 3.0f});
  const float rise = BottomY() - phone.bottom;
  ASSERT_GT(rise, 0.0f);
  // The screen turns into the notched phone's, the tablet's, the notched phone's again and
  // back: each time the fit is the fresh game's, with the rise kept.
  for (const auto& [name, fresh] : {std::pair{"notch", notch}, std::pair{"tablet", tablet},
                                    std::pair{"notch", notch}, std::pair{"phone", phone}}) {
    SCOPED_TRACE(name);
    engine->screen.UseProfile(*engine::Screen::FindProfile(name));
    Run(0.05f);
    expectSame(measure(), fresh, rise);
  }
  // The next level starts from the refitted panel.
  game.mover->ResetPositions();
  EXPECT_NEAR(BottomY(), phone.bottom, 1e-4f);
  EXPECT_NEAR(TouchZone().transform().Position().y, phone.zone, 1e-4f);
}

TEST_F(ScreenFitTest, ABrokenSafeAreaIsTheFullScreenWithOneWarning) {
  std::vector<std::string> warnings;
  engine::ScopedDiagnosticsSink sink([&](std::string_view line) { warnings.emplace_back(line); });
  engine::DeviceProfile broken = *engine::Screen::FindProfile("notch");
  broken.insetTop = 2400;  // more than the screen
  device = broken;
  Start();
  PlayFromMain();
  EXPECT_EQ(
      std::count_if(warnings.begin(), warnings.end(),
                    [](const std::string& w) { return w.find("safe area") != std::string::npos; }),
      1);
  engine::RectTransform& safe =
      *game.field.camera->scene().FindComponent<CanvasManager>()->SafeArea();
  EXPECT_EQ(safe.AnchorMin(), (engine::Vec2{0.0f, 0.0f}));
  EXPECT_EQ(safe.AnchorMax(), (engine::Vec2{1.0f, 1.0f}));
  // The field is fitted as for the full 1080 x 2340 screen.
  EXPECT_NEAR(game.field.camera->scene().FindComponent<AdaptivePositionController>()->Delta(),
              1080.0f / 2340.0f, 1e-5f);
}

// The network's banner is a 50 dp strip on a device; a desktop window stands for a phone of its
// shape, so its banner takes the share of the screen the phone's does, not 50 px at 96 dpi.
TEST_F(ScreenFitTest, TheBannerIsFiftyDpOnADeviceAndAPhonesShareOfAWindow) {
  const struct {
    const char* device;  // null: the 540 x 960 window
    float pixels;
  } cases[] = {{"phone", 50.0f * 420.0f / 160.0f},
               {"notch", 50.0f * 440.0f / 160.0f},
               {"tablet", 50.0f * 264.0f / 160.0f},
               {nullptr, 88.0f * 540.0f / 720.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device ? c.device : "window");
    if (c.device) {
      UseDevice(c.device);
    } else {
      device.reset();
    }
    bannerFill = true;
    Start();
    ASSERT_TRUE(RunUntil([&] { return game.ads->TopBannerHeight() > 0.0f; }, 2.0f));
    EXPECT_NEAR(game.ads->TopBannerHeight(), c.pixels, 0.01f);
  }
}

}  // namespace
}  // namespace salvo::testing
