/*
 * Builds the loading screen: a backdrop and a ring of dots under one root, handed to a LoadingView
 * and then moved above the canvas.
 */
#include "scenes/LoadingViewBuilder.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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

constexpr int kSpinnerDots = 10;
constexpr float kSpinnerRadius = 64.0f;
// The ring fits its 160 unit box: 64 plus half a dot is 78, under the 80 from centre to side.
constexpr float kSpinnerDot = 28.0f;

}  // namespace

// `canvasManager` must not be null, as its canvas height is read here.
LoadingView& LoadingViewBuilder::Build(UiKit& kit, GameObject& safeArea,
                                       CanvasManager* canvasManager) {
  GameObject& root = ScreenParts::Root(kit, safeArea, "Loading View");
  kit.Backdrop(root, "Backdrop", C::Background);
  GameObject& spinner = kit.Box(root, "Spinner", A::Center, {0.0f, 0.0f}, {160.0f, 160.0f});
  // A ring of dots that fade towards the tail, so the turn reads as motion.
  for (int i = 0; i < kSpinnerDots; ++i) {
    // Runs from 0 to 0.9, so dots stand 36 degrees apart and none lands on the first. Size grows
    // from 15.4 to about 26.7 and alpha from 0.15 to about 0.92, which puts the strongest dot
    // beside the faintest.
    float t = static_cast<float>(i) / static_cast<float>(kSpinnerDots);
    float angle = 6.2831853f * t;
    Vec2 at{std::cos(angle) * kSpinnerRadius, std::sin(angle) * kSpinnerRadius};
    float size = kSpinnerDot * (0.55f + 0.45f * t);
    kit.Icon(spinner, "Dot", "circle", A::Center, at, size,
             Color::Lerp(C::Violet, C::Blue, t).WithAlpha(0.15f + 0.85f * t));
  }
  LoadingView& view = root.AddComponent<LoadingView>();
  view.SetView(EView::LOADING);
  view.Setup(canvasManager, &spinner);
  // Parked one canvas height up until it slides down.
  root.transform().SetLocalPosition({0.0f, canvasManager->MainCanvasHeight()});
  return view;
}

}  // namespace salvo
