// Every screen's layout on every device, with no banner, a top banner and a bottom banner:
// each `--screen` sample (the game screen mid-level, with its ability row) is opened on the
// real game scene and measured by LayoutCheck: texts inside their panels, buttons apart,
// everything inside the safe area and clear of the banner.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "content/LevelCatalogueLoader.h"
#include "dev/ScreenPreview.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "field/AbilitiesButtonsView.h"
#include "field/SpriteButton.h"
#include "flow/GameSceneContext.h"
#include "game/screens/LayoutCheck.h"
#include "screens/BaseView.h"
#include "screens/FailView.h"
#include "screens/ViewManager.h"

namespace salvo {
namespace {

using Banner = ScreenPreview::Banner;
using engine::Rect;
using engine::Vec2;

constexpr float kDt = 1.0f / 30.0f;
constexpr const char* kStopBalls = "Stop Balls";

struct LayoutCase {
  const char* device;  // a device profile; "window": a 540 x 960 desktop window
  Banner banner;
};

// For a test's parameters in its output, not the bytes of the case.
void PrintTo(const LayoutCase& c, std::ostream* out) {
  *out << c.device
       << (c.banner == Banner::NONE  ? " without a banner"
           : c.banner == Banner::TOP ? " with a top banner"
                                     : " with a bottom banner");
}

std::string CaseName(const ::testing::TestParamInfo<LayoutCase>& info) {
  const char* banner = info.param.banner == Banner::NONE  ? "NoBanner"
                       : info.param.banner == Banner::TOP ? "TopBanner"
                                                          : "BottomBanner";
  return std::string(info.param.device) + "_" + banner;
}

const char* ViewName(EView view) {
  for (const char* name : {"main", "game", "pause", "settings", "start", "video", "loading", "win",
                           "fail", "levels", "rate", "developer", "debug"})
    if (ScreenPreview::Parse(name) == view) return name;
  return "?";
}

// How long a screen's sample takes to show what it shows: the level's bricks and aim, the win
// screen's reveal, the start screen's bar; the others have slid in.
float SettleSeconds(EView view) {
  switch (view) {
    case EView::GAME:
      return 4.0f;
    case EView::WIN:
      return 4.6f;
    case EView::START:
      return 3.2f;
    case EView::LEVELS:
      return 1.5f;
    default:
      return 1.0f;
  }
}

class ScreenLayoutTest : public ::testing::TestWithParam<LayoutCase> {
 protected:
  void SetUp() override {
    auto loaded = LevelCatalogueLoader::Load(LevelCatalogueLoader::DefaultFolder(),
                                             resources.configs.BlockSize(), resources.levels,
                                             resources.content);
    ASSERT_TRUE(loaded.Ok()) << loaded.Error().ToString();
    if (std::string(GetParam().device) == "window") {
      engine.screen.SetDesktop(540, 960, 96.0f);
    } else {
      ASSERT_TRUE(engine.screen.UseProfile(GetParam().device));
    }
    ScreenPreview::Options options;
    options.banner = GetParam().banner;
    scene = ScreenPreview::BuildInGame(engine, resources, options);
    for (int i = 0; i < 60 && !scene.game.context->IsSceneStarted(); ++i)
      engine.Frame(kDt);
    ASSERT_TRUE(scene.game.context->IsSceneStarted());
    safeArea = scene.game.scene->Find("Main Canvas/Safe Area");
    ASSERT_NE(safeArea, nullptr);
  }

  // Where the banner lies, in canvas units, when one is shown.
  std::optional<Rect> BannerRect() const {
    engine::GameObject* banner = scene.game.scene->Find("Main Canvas/Ads/Banner");
    if (!banner || !banner->ActiveInHierarchy()) return std::nullopt;
    return banner->GetComponent<engine::RectTransform>()->CanvasRect();
  }

  // The field's ability buttons, drawn in the world: in canvas units, as the player sees them.
  std::vector<layoutcheck::Found> AbilityButtons() const {
    std::vector<layoutcheck::Found> found;
    const engine::Camera& camera = *scene.game.field.camera;
    auto* canvas = safeArea->GetComponentInParent<engine::Canvas>();
    for (const auto& child : scene.game.abilities->gameObject().Children()) {
      if (!child->ActiveInHierarchy() || !child->GetComponent<SpriteButton>()) continue;
      auto* sprite = child->GetComponentInChildren<engine::SpriteRenderer>();
      if (!sprite) continue;
      Vec2 centre = sprite->transform().Position();
      Vec2 half = sprite->WorldSize() * 0.5f;
      Vec2 a = canvas->ScreenToCanvas(camera.WorldToScreenPoint(centre - half));
      Vec2 b = canvas->ScreenToCanvas(camera.WorldToScreenPoint(centre + half));
      Rect r{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
      found.push_back({child->Name(), r, nullptr, child.get()});
    }
    return found;
  }

  std::vector<std::string> CheckAbilityRow(const layoutcheck::TextMeasure&) const {
    std::vector<std::string> faults;
    const Rect safe = safeArea->GetComponent<engine::RectTransform>()->CanvasRect();
    const std::optional<Rect> banner = BannerRect();
    std::vector<layoutcheck::Found> buttons = AbilityButtons();
    EXPECT_FALSE(buttons.empty()) << "no ability button on show";
    for (size_t i = 0; i < buttons.size(); ++i) {
      const layoutcheck::Found& b = buttons[i];
      if (!layoutcheck::Inside(b.rect, safe))
        faults.push_back("ability button " + b.path + " " + layoutcheck::Describe(b.rect) +
                         " leaves the safe area " + layoutcheck::Describe(safe));
      if (banner && layoutcheck::OverlapArea(b.rect, *banner) > layoutcheck::kSlack)
        faults.push_back("ability button " + b.path + " " + layoutcheck::Describe(b.rect) +
                         " lies under the banner " + layoutcheck::Describe(*banner));
      // The stop-balls button takes the place of the abilities during a shot.
      for (size_t j = i + 1; j < buttons.size(); ++j)
        if (b.path != kStopBalls && buttons[j].path != kStopBalls &&
            layoutcheck::OverlapArea(b.rect, buttons[j].rect) > layoutcheck::kSlack)
          faults.push_back("ability buttons " + b.path + " and " + buttons[j].path + " overlap");
    }
    return faults;
  }

  // A finger down and up on the middle of a UI element, one frame each.
  void Tap(const engine::RectTransform& rect) {
    auto* canvas = safeArea->GetComponentInParent<engine::Canvas>();
    Vec2 at = canvas->CanvasToScreen(rect.CanvasRect().Center());
    engine.input.Push({engine::PointerEvent::Type::Down, 0, at});
    engine.Frame(kDt);
    engine.input.Push({engine::PointerEvent::Type::Up, 0, at});
    engine.Frame(kDt);
  }
  void Report(const char* what, const layoutcheck::TextMeasure& measure) {
    for (const std::string& fault : layoutcheck::CheckCanvas(measure, *safeArea, BannerRect()))
      ADD_FAILURE() << what << ": " << fault;
  }

  GameSceneBuilder::Resources resources;
  engine::Engine engine;
  ScreenPreview::InGame scene;
  engine::GameObject* safeArea = nullptr;
};

TEST_P(ScreenLayoutTest, EveryScreenFitsItsPanelsTheSafeAreaAndClearsTheBanner) {
  layoutcheck::TextMeasure measure(engine);
  ASSERT_TRUE(measure.Ok());
  for (EView view : ScreenPreview::Views()) {
    SCOPED_TRACE(ViewName(view));
    ScreenPreview::Show(engine, scene, view);
    engine.Advance(SettleSeconds(view), kDt);
    auto* shown = scene.game.views->GetView<BaseView>(view);
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->gameObject().ActiveInHierarchy());
    if (GetParam().banner != Banner::NONE) {
      ASSERT_TRUE(BannerRect().has_value());
    }
    std::vector<std::string> faults = layoutcheck::CheckCanvas(measure, *safeArea, BannerRect());
    // A bottom banner (only the developer screen asks for one) lies over the field's floor,
    // which keeps its place under it; the screens alone are checked then.
    if (view == EView::GAME && GetParam().banner != Banner::BOTTOM) {
      // Every ability button on show, as when the player may use them.
      for (const auto& child : scene.game.abilities->gameObject().Children())
        child->SetActive(true);
      for (std::string& fault : CheckAbilityRow(measure))
        faults.push_back(std::move(fault));
    }
    for (const std::string& fault : faults)
      ADD_FAILURE() << ViewName(view) << ": " << fault;
    if (view == EView::FAIL) {
      // Each reason of a loss has its own title and caption.
      auto* fail = scene.game.views->GetView<FailView>(EView::FAIL);
      ASSERT_NE(fail, nullptr);
      for (ELostVariant variant :
           {ELostVariant::BOTTOM_PANEL, ELostVariant::BOTTOM_PANEL_AND_FINISHED_STEPS}) {
        fail->SetFailVariant(variant);
        Report(variant == ELostVariant::BOTTOM_PANEL ? "fail by the platform" : "fail by both",
               measure);
      }
    }
    if (view == EView::RATE) {
      // Five stars bring the rate offer; its button, two seconds on, the thanks.
      engine::GameObject* star = scene.game.scene->Find(
          "Main Canvas/Safe Area/Rate View/Modal/Panel/Content/Stars/Star 5");
      ASSERT_NE(star, nullptr);
      Tap(*star->GetComponent<engine::RectTransform>());
      engine.Advance(2.5f, kDt);
      Report("rate offer", measure);
      engine::GameObject* rate =
          scene.game.scene->Find("Main Canvas/Safe Area/Rate View/Modal/Panel/Slides/Rate Button");
      ASSERT_NE(rate, nullptr);
      Tap(*rate->GetComponent<engine::RectTransform>());
      engine.Advance(3.5f, kDt);
      Report("rate thanks", measure);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ScreenLayoutTest,
    ::testing::Values(LayoutCase{"phone", Banner::NONE}, LayoutCase{"phone", Banner::TOP},
                      LayoutCase{"phone", Banner::BOTTOM}, LayoutCase{"notch", Banner::NONE},
                      LayoutCase{"notch", Banner::TOP}, LayoutCase{"notch", Banner::BOTTOM},
                      LayoutCase{"tablet", Banner::NONE}, LayoutCase{"tablet", Banner::TOP},
                      LayoutCase{"tablet", Banner::BOTTOM}, LayoutCase{"window", Banner::NONE},
                      LayoutCase{"window", Banner::TOP}, LayoutCase{"window", Banner::BOTTOM}),
    CaseName);

}  // namespace
}  // namespace salvo
