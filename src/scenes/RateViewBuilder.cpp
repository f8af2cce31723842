#include "scenes/RateViewBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "scenes/ScreenParts.h"
#include "scenes/UiKit.h"
#include "screens/RateView.h"

namespace salvo {

namespace {

using engine::GameObject;
using A = UiKit::Anchor;
using C = UiKit::Colors;
using F = UiKit::Fonts;

}  // namespace

RateView& RateViewBuilder::Build(UiKit& kit, GameObject& safeArea,
                                 CoroutineManager* coroutineManager,
                                 AnalyticsManager* analyticsManager) {
  GameObject& root = ScreenParts::Root(kit, safeArea, "Rate View");
  kit.Backdrop(root, "Dim", C::Dim);
  GameObject& card = kit.Card(root, "Card", A::Center, {0.0f, 0.0f}, {620.0f, 560.0f}).gameObject();
  RateView::Parts parts;
  parts.coroutineManager = coroutineManager;
  parts.analyticsManager = analyticsManager;
  parts.title = &kit.Text(card, "Title", "Enjoying Salvo?", F::Heading, A::Top, {0.0f, -80.0f},
                          {560.0f, 70.0f});
  for (int i = 0; i < 5; ++i) {
    engine::Button& star = kit.IconButton(
        card, "Star " + std::to_string(i + 1), "star_outline", A::Center,
        {(static_cast<float>(i) - 2.0f) * 104.0f, 30.0f}, 92.0f, C::SurfaceRaised, C::Gold);
    parts.stars[i] = &star;
  }
  parts.rateLaterButton = &kit.TextButton(card, "Later Button", "LATER", "", A::Bottom,
                                          {-140.0f, 80.0f}, {240.0f, 96.0f}, C::SurfaceRaised);
  parts.continueButton = &kit.TextButton(card, "Continue Button", "CONTINUE", "", A::Bottom,
                                         {140.0f, 80.0f}, {240.0f, 96.0f}, C::Green);
  RateView& view = root.AddComponent<RateView>();
  view.SetView(EView::RATE);
  view.Setup(parts);
  return view;
}

}  // namespace salvo
