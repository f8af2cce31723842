/*
 * Builds the fail panel as a full-size screen object holding a shade and one centred card, and
 * returns it switched off. The view component is added first, the card's labels, icons and buttons
 * are made next, and their addresses are then passed to the view through its setters. The view
 * also receives a function that measures caption lines, so it can work with text widths without
 * knowing the type size used here.
 */
#include "scenes/FailViewBuilder.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "scenes/UiKit.h"
#include "screens/FailView.h"

namespace salvo {

namespace {

using engine::GameObject;
using engine::Vec2;
using Colors = UiKit::Colors;
using Anchor = UiKit::Anchor;

// The card holds everything: the reason, the continue offer and, under it, the restart.
constexpr Vec2 kCardSize{620.0f, 880.0f};
constexpr Vec2 kContinueSize{520.0f, 150.0f};
constexpr Vec2 kRestartSize{260.0f, 80.0f};
constexpr float kContinueIconX = -196.0f;
constexpr float kContinueIconSize = 46.0f;
constexpr float kContinueFont = 36.0f;
// Leaves 50 units at each side of the 520 wide continue button.
constexpr float kCaptionBoxWidth = 420.0f;
constexpr float kRestartFont = 28.0f;

}  // namespace

FailView& FailViewBuilder::Build(UiKit& kit, GameObject& canvas) {
  // The scope lives until the function returns, so it covers every object and component made below
  // and the final SetActive(false).
  engine::Scene::ConstructionScope scope(kit.scene());
  GameObject& screen = kit.Stretched(canvas, "FailView");
  FailView& view = screen.AddComponent<FailView>();
  view.SetView(EView::FAIL);

  // The lost field stays visible, darkened, behind the card; the shade swallows stray taps.
  kit.Backdrop(screen, "Shade", Colors::Dim);
  GameObject& card = kit.Card(screen, "Card", Anchor::Center, {0.0f, 0.0f}, kCardSize).gameObject();

  engine::Label& levelNumber =
      kit.Text(card, "Level Number", "Level 1", UiKit::Fonts::Body, Anchor::Top, {0.0f, -65.0f},
               {500.0f, 50.0f}, Colors::TextSoft);
  // A broken-brick badge above the reason.
  GameObject& badge = kit.Rounded(card, "Badge", Anchor::Top, {0.0f, -185.0f}, {130.0f, 130.0f},
                                  Colors::Coral.WithAlpha(0.18f))
                          .gameObject();
  // The icon is in full coral over a disc of the same colour at 18% opacity, so it stands out from
  // its own backing.
  kit.Icon(badge, "Icon", "close", Anchor::Center, {}, 64.0f, Colors::Coral);

  engine::Label& title = kit.Text(card, "Fail Title", "Game over", UiKit::Fonts::Heading,
                                  Anchor::Top, {0.0f, -345.0f}, {580.0f, 130.0f}, Colors::Text);
  title.SetLineSpacing(1.15f);
  engine::Label& question =
      kit.Text(card, "Continue Text", "Do you want to continue?", UiKit::Fonts::Body, Anchor::Top,
               {0.0f, -455.0f}, {560.0f, 50.0f}, Colors::TextSoft, false);

  // The continue button says what it does with an icon beside each line of its caption; it is
  // the card's main action, the restart under it a quiet second choice.
  engine::Button& freeContinue =
      kit.TextButton(card, "Free Continue Button", "", "", Anchor::Bottom, {0.0f, 245.0f},
                     kContinueSize, Colors::Green);
  // Derived from the button's fill. If the fill above changes, pass the new colour here as well,
  // or the icons keep an ink chosen for green.
  const engine::Color ink = UiKit::OnFill(Colors::Green);
  // Relies on the button's first child carrying the label; the result is dereferenced directly.
  // The icons are added to the button after this lookup.
  engine::Label& caption =
      *freeContinue.gameObject().Children().front()->GetComponent<engine::Label>();
  caption.SetFontSize(kContinueFont);
  caption.SetLineSpacing(1.15f);
  caption.rectTransform().SetSizeDelta({kCaptionBoxWidth, kContinueSize.y});
  // Both icons start at the same point, left of the centre, and would cover each other if left
  // there. The view is given their rect transforms below, through which they can be moved apart.
  engine::Image& platformIcon =
      kit.Icon(freeContinue.gameObject(), "Platform Icon", "arrow_down", Anchor::Center,
               {kContinueIconX, 0.0f}, kContinueIconSize, ink);
  engine::Image& stepsIcon =
      kit.Icon(freeContinue.gameObject(), "Steps Icon", "plus", Anchor::Center,
               {kContinueIconX, 0.0f}, kContinueIconSize, ink);
  // Measures at kContinueFont, the size set on the caption above. The two must stay equal, or the
  // widths will not match the drawn lines.
  view.SetCaptionWidth(
      [](std::string_view line) { return UiKit::EstimateTextWidth(line, kContinueFont); });

  // Buttons are placed from the card's bottom and texts from its top, so changing the card's
  // height changes the space between the question and the continue button.
  engine::Button& restart =
      kit.TextButton(card, "Restart Button", "Restart", "restart", Anchor::Bottom, {0.0f, 92.0f},
                     kRestartSize, Colors::SurfaceRaised, Colors::TextSoft);
  // The label is found by type, so its place beside the button's icon does not matter.
  if (auto* label = restart.gameObject().GetComponentInChildren<engine::Label>(true))
    label->SetFontSize(kRestartFont);

  view.SetLevelNumberLabel(&levelNumber);
  view.SetFailTitle(&title);
  view.SetContinueText(&question);
  view.SetFailButtonText(&caption);
  view.SetFailButtonIcons(&platformIcon.rectTransform(), &stepsIcon.rectTransform());
  view.SetButtons(&restart, &freeContinue);
  // Set after the labels, icons and buttons, so the view already holds them when the variant
  // arrives.
  view.SetFailVariant(ELostVariant::BOTTOM_PANEL);

  screen.SetActive(false);
  return view;
}

}  // namespace salvo
