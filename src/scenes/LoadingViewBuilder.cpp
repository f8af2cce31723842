#include "scenes/LoadingViewBuilder.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "scenes/ScreenParts.h"
#include "scenes/UiKit.h"
#include "screens/CanvasManager.h"
#include "screens/LoadingView.h"

namespace salvo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using A = UiKit::Anchor;
using C = UiKit::Colors;

constexpr int kSpinnerTiles = 8;
constexpr float kSpinnerRadius = 70.0f;
constexpr float kSpinnerTile = 34.0f;

}  // namespace

LoadingView& LoadingViewBuilder::Build(UiKit& kit, GameObject& safeArea,
                                       CanvasManager* canvasManager) {
  GameObject& root = ScreenParts::Root(kit, safeArea, "Loading View");
  // The game's own look: its backdrop with the faint tiles, the name and the bricks' colours.
  kit.Backdrop(root, "Backdrop", C::Background);
  ScreenParts::Decorate(kit, root, 7);
  kit.Text(root, "Title", "SALVO", UiKit::Fonts::Hero, A::Center, {0.0f, 300.0f}, {640.0f, 150.0f});
  // A ring of little bricks in the bands' colours that fade towards the tail, so the turn
  // reads as motion.
  GameObject& spinner = kit.Box(root, "Spinner", A::Center, {0.0f, 0.0f}, {200.0f, 200.0f});
  const Color palette[] = {C::Coral, C::Amber, C::Green, C::Blue, C::Violet};
  for (int i = 0; i < kSpinnerTiles; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(kSpinnerTiles);
    float angle = 6.2831853f * t;
    Vec2 at{std::cos(angle) * kSpinnerRadius, std::sin(angle) * kSpinnerRadius};
    float size = kSpinnerTile * (0.6f + 0.4f * t);
    engine::Image& tile = kit.Rounded(spinner, "Tile", A::Center, at, {size, size},
                                      palette[i % 5].WithAlpha(0.25f + 0.75f * t));
    tile.SetRaycastTarget(false);
    tile.transform().SetLocalRotation(angle * engine::kRad2Deg);
  }
  // The first opening of the levels list waits for its tiles: how far they are.
  engine::Slider& bar =
      kit.Bar(root, "Progress", A::Center, {0.0f, -200.0f}, {420.0f, 24.0f}, C::Green);
  engine::Label& caption = kit.Text(root, "Progress Caption", "", UiKit::Fonts::Body, A::Center,
                                    {0.0f, -150.0f}, {520.0f, 50.0f}, C::TextSoft);
  LoadingView& view = root.AddComponent<LoadingView>();
  view.SetView(EView::LOADING);
  view.Setup(canvasManager, &spinner);
  view.SetProgress({}, &bar, &caption);
  // Parked one canvas height up until it slides down.
  root.transform().SetLocalPosition({0.0f, canvasManager->MainCanvasHeight()});
  return view;
}

}  // namespace salvo
