/*
 * Lays out the start screen and links its loading display in two steps. The slider and the
 * percentage label go to a StartProgressBar, and the view is given only that bar, so progress
 * reaches the widgets through it. The root comes from ScreenParts and the view is returned without
 * being registered.
 */
#include "scenes/StartViewBuilder.h"

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "scenes/ScreenParts.h"
#include "scenes/UiKit.h"
#include "screens/StartProgressBar.h"
#include "screens/StartView.h"

namespace salvo {

namespace {

using engine::Color;
using engine::GameObject;
using A = UiKit::Anchor;
using C = UiKit::Colors;
using F = UiKit::Fonts;

}  // namespace

StartView& StartViewBuilder::Build(UiKit& kit, GameObject& safeArea) {
  GameObject& root = ScreenParts::Root(kit, safeArea, "Start View");
  kit.Backdrop(root, "Backdrop", C::Background);
  ScreenParts::Decorate(kit, root, 1);
  kit.Text(root, "Title", "SALVO", F::Hero, A::Center, {0.0f, 140.0f}, {640.0f, 150.0f});
  const Color palette[] = {C::Coral, C::Amber, C::Green, C::Blue, C::Violet};
  // Five accents centred at x = -80, -40, 0, 40 and 80, with 14 units between squares 26 wide. The
  // count must match the palette's length.
  for (int i = 0; i < 5; ++i)
    kit.Rounded(root, "Accent", A::Center, {-80.0f + 40.0f * static_cast<float>(i), 40.0f},
                {26.0f, 26.0f}, palette[i]);
  engine::Slider& slider =
      kit.Bar(root, "Progress", A::Bottom, {0.0f, 220.0f}, {460.0f, 28.0f}, C::Amber);
  engine::Label& value = kit.Text(root, "Progress Value", "0%", F::Heading, A::Bottom,
                                  {0.0f, 290.0f}, {300.0f, 60.0f});
  // The bar component sits on the slider's own object, while the view sits on the root.
  StartProgressBar& bar = slider.gameObject().AddComponent<StartProgressBar>();
  bar.Setup(&slider, &value);
  StartView& view = root.AddComponent<StartView>();
  view.SetView(EView::START);
  view.SetStartProgressBar(&bar);
  return view;
}

}  // namespace salvo
