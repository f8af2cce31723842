// The built win, fail and ability layouts: their controls reach the screens' events through
// real taps, and their parts stay inside their cards. Every screen's layout on every device is
// measured by ScreenLayoutTest.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Configs.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "field/AbilitiesButtonsView.h"
#include "field/SpriteButton.h"
#include "field/StopBallsHintView.h"
#include "model/FieldGeometry.h"
#include "scenes/AbilitiesButtonsBuilder.h"
#include "scenes/AimHintBuilder.h"
#include "scenes/FailViewBuilder.h"
#include "scenes/UiKit.h"
#include "scenes/WinViewBuilder.h"
#include "screens/AimHintView.h"
#include "screens/AnimationClips.h"
#include "screens/FailView.h"
#include "screens/WinView.h"

namespace {

using engine::GameObject;
using engine::PointerEvent;
using engine::Vec2;
using salvo::ELostVariant;

// These tests build the win and fail screens straight onto a bare canvas, without a view manager,
// and open and close them by hand. The fixture subscribes to the screens' events, and each handler
// appends a word to one shared list. A tap goes in as pointer input and is handled by the frames
// that follow, so the list shows which buttons really answered, and in what order. The last test
// taps nothing and instead compares the rectangles of the drawn parts with those of their
// containers.
constexpr float kDt = 1.0f / 60.0f;

// The child of `parent` called `name`, searched depth first.
GameObject* FindNamed(GameObject& parent, const std::string& name) {
  // A child is tested before its own subtree, and that subtree before the next sibling, so with
  // repeated names the first in this order wins. `parent` itself is never matched, and null means
  // the name was not found at any depth.
  for (const auto& child : parent.Children()) {
    if (child->Name() == name) return child.get();
    if (GameObject* found = FindNamed(*child, name)) return found;
  }
  return nullptr;
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  // Half a unit absorbs rounding: against an edge at 0, a part starting at -0.4 still counts as
  // inside and one at -0.6 does not.
  constexpr float kSlack = 0.5f;
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.XMax() <= outer.XMax() + kSlack && inner.YMax() <= outer.YMax() + kSlack;
}

class ScreensLayoutTest : public ::testing::Test {
 protected:
  ScreensLayoutTest() {
    // The same size as the canvas, so that a canvas unit is a pixel; `TapOn` and the canvas
    // rectangle in the last test rely on 720 x 1280.
    engine.screen.SetDesktop(720, 1280, 96.0f);
    engine::Scene::ConstructionScope scope(scene);
    auto& camera = scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
    camera.SetOrthographicSize(salvo::FieldGeometry(salvo::Configs().BlockSize()).CameraSize());
    camera.SetBackgroundColor(salvo::UiKit::Colors::BackgroundDeep);
    canvas = &scene.CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    win = &salvo::WinViewBuilder::Build(kit, *canvas);
    fail = &salvo::FailViewBuilder::Build(kit, *canvas);
    abilities = &salvo::AbilitiesButtonsBuilder::Build(scene, engine.graphics);
    aimHint =
        &salvo::AimHintBuilder::Build(kit, *canvas, salvo::UiKit::Anchor::Bottom, {0.0f, 300.0f});
    // Each subscription has its own key, made of this fixture and a number; a new handler needs a
    // number not used below.
    win->OnNextLevel.Add(engine::HandlerId::Key(this, 1), [this] { events.push_back("next"); });
    win->OnRestart.Add(engine::HandlerId::Key(this, 2), [this] { events.push_back("restart"); });
    win->OnClose.Add(engine::HandlerId::Key(this, 3), [this] { events.push_back("close"); });
    fail->OnFreeContinue.Add(engine::HandlerId::Key(this, 4),
                             [this] { events.push_back("continue"); });
    fail->OnRestart.Add(engine::HandlerId::Key(this, 5), [this] { events.push_back("again"); });
  }

  // Taps the middle of a UI element (canvas y up, screen y down).
  void TapOn(engine::Component& element) {
    engine::Rect r = engine::RectTransform::Of(element.gameObject()).CanvasRect();
    // Only y has to be flipped: a button at y 100 with height 80 has its middle at 140, which is
    // 1140 on the screen.
    Vec2 p{r.x + r.width * 0.5f, 1280.0f - (r.y + r.height * 0.5f)};
    engine.input.Push(PointerEvent{PointerEvent::Type::Down, 0, p});
    // Down and up are handled in separate frames, like a real press followed by a release.
    engine.Frame(kDt);
    engine.input.Push(PointerEvent{PointerEvent::Type::Up, 0, p});
    engine.Frame(kDt);
  }
  engine::Engine engine;
  // Members are initialised in the order they are declared: the scene needs the engine, and `kit`
  // needs both, so these three must stay in this order.
  engine::Scene& scene = engine.CreateScene("game");
  salvo::UiKit kit{scene, engine.graphics};
  GameObject* canvas = nullptr;
  salvo::WinView* win = nullptr;
  salvo::FailView* fail = nullptr;
  salvo::AbilitiesButtonsView* abilities = nullptr;
  salvo::AimHintView* aimHint = nullptr;
  // Filled by the handlers in the order the events are raised; tests compare the whole list, so an
  // extra or repeated event fails too.
  std::vector<std::string> events;
};

TEST_F(ScreensLayoutTest, TheWinScreenHasEveryClipAndItsButtonsWorkOnceRevealed) {
  auto* clips = win->gameObject().GetComponent<salvo::AnimationClips>();
  ASSERT_NE(clips, nullptr);
  for (const char* name : {"MainFade", "MainFade2", "StarsOne", "StarsTwo", "StarsThree",
                           "FadeBottomButton", "CloseButtonFade", "PulseButton"})
    EXPECT_TRUE(clips->Has(name)) << name;
  // The builder leaves the screen closed, so nothing is on show until `Open`.
  EXPECT_FALSE(win->gameObject().ActiveSelf());
  ASSERT_EQ(win->Stars().size(), 3u);

  win->SetIsBackgroundState(false);
  win->SetLevelNumber(12);
  win->Open();
  win->Setup(100, 80, 4, false);
  engine.Advance(1.0, kDt);
  TapOn(*win->NextLevelButton());  // not shown yet: the tap goes nowhere
  EXPECT_TRUE(events.empty());
  // 4.5 s since `Setup`, by which time the reveal is over and the buttons take taps.
  engine.Advance(3.5, kDt);
  EXPECT_EQ(win->Stars()[1]->transform().LocalScale(), (Vec2{1, 1}));
  // An unearned star stays at scale zero: here the second star is shown in full and the third not
  // at all.
  EXPECT_EQ(win->Stars()[2]->transform().LocalScale(), (Vec2{0, 0}));
  EXPECT_EQ(win->ProgressValue()->Text(), "18%");
  TapOn(*win->NextLevelButton());
  TapOn(*win->RestartButton());
  TapOn(*win->CloseButton());
  EXPECT_EQ(events, (std::vector<std::string>{"next", "restart", "close"}));
  win->Close();
  // Drops the three words recorded above, so that anything in the list afterwards can only come
  // from the tap on the closed screen.
  events.clear();
  TapOn(*win->NextLevelButton());
  EXPECT_TRUE(events.empty());
}

TEST_F(ScreensLayoutTest, TheFailScreenButtonsWorkWhileItIsShown) {
  fail->SetLevelNumber(7);
  fail->SetFailVariant(ELostVariant::FINISHED_STEPS);
  // Set before opening, as the test goes on to tap the restart button.
  fail->CanRestart(true);
  fail->Open();
  TapOn(*fail->FreeContinueButton());
  TapOn(*fail->RestartButton());
  // The button's caption goes with the loss variant set above, which is running out of steps.
  EXPECT_EQ(fail->FailButtonTextLabel()->Text(), "Get +5 steps");
  fail->Close();
  TapOn(*fail->FreeContinueButton());
  // The list is not cleared after closing: a tap that still got through would add a second
  // "continue" at the end.
  EXPECT_EQ(events, (std::vector<std::string>{"continue", "again"}));
}

// Every drawn part of a card or a button row lies within it, and the container within the
// canvas: nothing is cut off at the screen's sides or hangs over a card's edge.
TEST_F(ScreensLayoutTest, TheWinAndFailScreensKeepTheirPartsInsideTheirCards) {
  win->SetIsBackgroundState(false);
  win->SetLevelNumber(12);
  win->Open();
  win->Setup(100, 80, 7, false);
  engine.Advance(4.6, kDt);  // past the reveal, the buttons risen into place
  // The next-level button's pulse grows it past its row for a moment; measure it at rest.
  win->gameObject().GetComponent<salvo::AnimationClips>()->Stop("PulseButton");
  fail->SetFailVariant(ELostVariant::BOTTOM_PANEL_AND_FINISHED_STEPS);
  fail->Open();
  // Runs one frame with the fail screen open before its rectangles are read.
  engine.Frame(kDt);
  const engine::Rect canvasRect{0.0f, 0.0f, 720.0f, 1280.0f};
  struct Container {
    GameObject* screen;
    const char* name;
  };
  const Container containers[] = {{&win->gameObject(), "Progress Panel"},
                                  {&win->gameObject(), "Bottom Buttons"},
                                  {&fail->gameObject(), "Card"}};
  for (const Container& c : containers) {
    SCOPED_TRACE(c.name);
    // The search starts at the container's own screen, so a part of the same name on the other
    // screen cannot be picked up.
    GameObject* box = FindNamed(*c.screen, c.name);
    ASSERT_NE(box, nullptr);
    engine::Rect outer = engine::RectTransform::Of(*box).CanvasRect();
    // The container is checked against the canvas first; parts that fit inside it are then on the
    // screen as well, give or take the slack.
    EXPECT_TRUE(Inside(outer, canvasRect));
    std::vector<engine::Graphic*> parts;
    box->GetComponentsInChildren(parts);
    // Without this, a container with no drawn parts would pass, as the loop below would have
    // nothing to check.
    ASSERT_FALSE(parts.empty());
    for (engine::Graphic* part : parts) {
      engine::Rect r = engine::RectTransform::Of(part->gameObject()).CanvasRect();
      EXPECT_TRUE(Inside(r, outer)) << part->gameObject().Name() << " at " << r.x << ", " << r.y
                                    << " size " << r.width << " x " << r.height;
    }
  }
}

}  // namespace
