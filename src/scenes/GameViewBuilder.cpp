#include "scenes/GameViewBuilder.h"

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "scenes/AimHintBuilder.h"
#include "scenes/ScreenParts.h"
#include "scenes/UiKit.h"
#include "screens/AimHintView.h"
#include "screens/GameProgressBar.h"
#include "screens/GameView.h"

namespace salvo {

namespace {

using engine::GameObject;
using engine::Vec2;
using A = UiKit::Anchor;
using C = UiKit::Colors;
using F = UiKit::Fonts;

constexpr Vec2 kProgressBar{330.0f, 24.0f};
constexpr Vec2 kBoostPopup{232.0f, 54.0f};
// Where the bar shows each star as lost: its mark sits at that share of the bar.
constexpr float kStarMarks[3] = {0.01f, 0.3f, 0.6f};
// The aiming hints start where the cannon rests; the small one is this much of the large.
constexpr Vec2 kAimHintAt{0.0f, 300.0f};
constexpr float kSmallAimHint = 0.6f;

AimHintView& BuildAimHint(UiKit& kit, GameObject& parent, const char* name, float scale) {
  AimHintView& hint = AimHintBuilder::Build(kit, parent, A::Bottom, kAimHintAt);
  hint.gameObject().SetName(name);
  hint.transform().SetLocalScale({scale, scale});
  return hint;
}

}  // namespace

GameView& GameViewBuilder::Build(UiKit& kit, GameObject& safeArea) {
  GameObject& root = ScreenParts::Root(kit, safeArea, "Game View");
  GameView::Parts parts;

  engine::Image& top = kit.Rounded(root, "Top Panel", A::Top, {0.0f, -92.0f}, {688.0f, 152.0f},
                                   C::Surface.WithAlpha(0.94f));
  GameObject& panel = top.gameObject();
  parts.topPanel = &panel;
  parts.pauseButton = &kit.IconButton(panel, "Pause Button", "pause", A::Left, {72.0f, 0.0f}, 96.0f,
                                      C::SurfaceRaised);
  parts.levelNumber = &kit.Text(panel, "Level Number", "Level 1", 38.0f, A::Center, {-20.0f, 30.0f},
                                {340.0f, 50.0f});

  engine::Slider& slider =
      kit.Bar(panel, "Progress Bar", A::Center, {-20.0f, -26.0f}, kProgressBar, C::Green);
  GameObject& bar = slider.gameObject();
  // A lighter trail behind the fill shows the step just spent draining away.
  GameObject& trailObject = kit.Stretched(bar, "Trail");
  GameObject& trailCapsule =
      kit.Pill(trailObject, "Capsule", A::Center, {}, kProgressBar, C::Green.WithAlpha(0.35f));
  trailCapsule.GetComponent<engine::RectTransform>()->Stretch();
  // Under the fill: just after the track's three parts.
  trailObject.transform().SetSiblingIndex(3);
  GameObject* passive[3] = {};
  for (int i = 0; i < 3; ++i) {
    float x = -kProgressBar.x * 0.5f + kProgressBar.x * kStarMarks[i];
    GameObject& mark = kit.Box(bar, "Star Mark", A::Center, {x, 4.0f}, {46.0f, 46.0f});
    kit.Icon(mark, "Star", "star", A::Center, {}, 46.0f, C::Gold);
    engine::Image& lost = kit.Icon(mark, "Star Passive", "star", A::Center, {}, 46.0f, C::Track);
    passive[i] = &lost.gameObject();
    passive[i]->SetActive(false);
  }
  GameProgressBar& progress = bar.AddComponent<GameProgressBar>();
  progress.Setup(&slider, passive[0], passive[1], passive[2]);
  progress.SetTrail(trailObject.GetComponent<engine::RectTransform>());
  parts.progressBar = &progress;

  engine::Image& chip =
      kit.Rounded(panel, "Steps", A::Right, {-84.0f, 0.0f}, {140.0f, 120.0f}, C::SurfaceRaised);
  parts.stepsNumber = &kit.Text(chip.gameObject(), "Steps Number", "0", F::Number, A::Center,
                                {0.0f, 12.0f}, {140.0f, 76.0f});
  kit.Text(chip.gameObject(), "Steps Caption", "STEPS", 20.0f, A::Center, {0.0f, -38.0f},
           {140.0f, 30.0f}, C::TextSoft);

  // The speed-boost hint, blinking on the top panel's lower edge while the balls fly faster:
  // it keeps clear of the field's top row and moves with the panel.
  engine::Image& popup =
      kit.Rounded(panel, "Speed Boost Popup", A::Bottom, {0.0f, 0.0f}, kBoostPopup, C::Blue);
  popup.SetRaycastTarget(false);
  kit.Icon(popup.gameObject(), "Arrow", "play", A::Left, {34.0f, 0.0f}, 26.0f, C::Text);
  kit.Icon(popup.gameObject(), "Arrow", "play", A::Left, {52.0f, 0.0f}, 26.0f, C::Text);
  kit.Text(popup.gameObject(), "Caption", "SPEED x2", 28.0f, A::Center, {22.0f, 0.0f},
           {170.0f, 50.0f}, C::Text);
  popup.gameObject().SetActive(false);
  parts.speedBoostPopupImage = &popup;

  parts.aimHintView = &BuildAimHint(kit, root, "Aim Hint", 1.0f);
  parts.aimHintView2 = &BuildAimHint(kit, root, "Aim Hint Small", kSmallAimHint);

  GameView& view = root.AddComponent<GameView>();
  view.SetView(EView::GAME);
  view.Setup(parts);
  return view;
}

}  // namespace salvo
