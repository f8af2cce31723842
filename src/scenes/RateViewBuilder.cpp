#include "scenes/RateViewBuilder.h"

#include <string>

#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "scenes/ScreenParts.h"
#include "scenes/UiKit.h"
#include "screens/RateView.h"

namespace salvo {

namespace {

using engine::GameObject;
using engine::Vec2;
using A = UiKit::Anchor;
using C = UiKit::Colors;

// In modal units (1.5 per canvas unit): the panel as it opens, and where its parts sit
// relative to its centre. The rate offer moves the content up and grows the panel downwards,
// so the star row, the offer's text and button and the later link each get their own band.
constexpr Vec2 kPanelSize{753.0f, 680.0f};
constexpr float kPictureY = 335.0f;
constexpr float kPictureSize = 236.0f;
constexpr float kTitleY = 150.0f;
constexpr float kStarsY = -30.0f;
constexpr float kStarSize = 118.0f;
constexpr float kStarStep = 134.0f;
constexpr float kHintY = -98.0f;
// The rate offer spaces its text and button evenly between the star row and the later button.
constexpr float kRateTextY = -73.0f;
constexpr float kRateButtonY = -251.0f;
constexpr float kThankTextY = -10.0f;
constexpr float kContinueY = -185.0f;
constexpr Vec2 kTextSize{640.0f, 170.0f};
constexpr Vec2 kButtonSize{520.0f, 128.0f};
constexpr Vec2 kLaterSize{360.0f, 62.0f};
// Type in canvas units: a label's glyphs keep their size whatever the scale above it.
constexpr float kTitleFont = 44.0f;
constexpr float kBodyFont = 27.0f;
constexpr float kSmallFont = 26.0f;
constexpr float kButtonFont = 36.0f;

engine::Image& Filled(UiKit& kit, GameObject& parent, const char* name, engine::Color color,
                      Vec2 offset = {}) {
  GameObject& go = kit.Stretched(parent, name);
  auto* rect = go.GetComponent<engine::RectTransform>();
  rect->Stretch(offset.x, offset.y, -offset.x, -offset.y);
  engine::Image& image = kit.RoundedFill(go, color);
  image.SetRaycastTarget(false);
  return image;
}

engine::Button& BigButton(UiKit& kit, GameObject& parent, const char* name, const char* caption,
                          Vec2 pos, engine::Color color) {
  engine::Button& button =
      kit.TextButton(parent, name, caption, "", A::Center, pos, kButtonSize, color);
  if (auto* label = button.gameObject().GetComponentInChildren<engine::Label>(true))
    label->SetFontSize(kButtonFont);
  // The screen slides its buttons to x = BUTTON_SHOWN_X: the pivot sits as far left of the
  // button's middle, so the button shows centred in the panel.
  button.rectTransform().SetPivot({0.5f + RateView::BUTTON_SHOWN_X / kButtonSize.x, 0.5f});
  return button;
}

}  // namespace

RateView& RateViewBuilder::Build(UiKit& kit, GameObject& safeArea,
                                 CoroutineManager* coroutineManager,
                                 AnalyticsManager* analyticsManager, IARManager* iarManager) {
  GameObject& root = ScreenParts::Root(kit, safeArea, "Rate View");
  // Below the screen: the mediator slides it up when it opens.
  root.transform().SetLocalPosition({0.0f, -engine::Canvas::kDesignResolution.y});
  kit.Backdrop(root, "Dim", C::Dim);
  // The modal's own units: 1080 wide, shown at the canvas' 720.
  GameObject& modal = kit.Box(root, "Modal", A::Center, {}, {kModalWidth, kModalHeight});
  const float scale = 720.0f / kModalWidth;
  modal.transform().SetLocalScale({scale, scale});

  RateView::Parts parts;
  parts.coroutineManager = coroutineManager;
  parts.analyticsManager = analyticsManager;
  parts.iarManager = iarManager;

  GameObject& bg = kit.Box(modal, "Panel", A::Center, {0.0f, RateView::THANKS_PANEL_Y}, kPanelSize);
  parts.bg = bg.GetComponent<engine::RectTransform>();
  Filled(kit, bg, "Shadow", C::Shadow, {0.0f, -14.0f});
  Filled(kit, bg, "Rim", C::SurfaceRaised);
  Filled(kit, bg, "Fill", C::Surface).rectTransform().Stretch(6.0f, 6.0f, 6.0f, 6.0f);

  GameObject& content = kit.Box(bg, "Content", A::Center, {}, kPanelSize);
  parts.content = &content;
  // A badge over the panel's top edge: the question's star, the thanks' heart.
  engine::Image& halo = kit.Circle(content, "Picture Halo", A::Center, {0.0f, kPictureY},
                                   {kPictureSize, kPictureSize}, C::SurfaceRaised);
  kit.Circle(halo.gameObject(), "Picture Disc", A::Center, {},
             {kPictureSize - 28.0f, kPictureSize - 28.0f}, C::BackgroundDeep);
  parts.rateImage = &kit.Icon(halo.gameObject(), "Picture", "star", A::Center, {0.0f, 4.0f},
                              kPictureSize * 0.58f, C::Gold);
  parts.thanksSprite = kit.graphics().GetSprite("heart");
  parts.thanksColor = C::Coral;
  parts.title = &kit.Text(content, "Title", "Enjoying Salvo?", kTitleFont, A::Center,
                          {0.0f, kTitleY}, {700.0f, 90.0f});

  GameObject& stars = kit.Box(content, "Stars", A::Center, {0.0f, kStarsY}, {700.0f, 240.0f});
  parts.stars = &stars;
  for (int i = 0; i < 5; ++i) {
    Vec2 at{(static_cast<float>(i) - 2.0f) * kStarStep, 0.0f};
    engine::Image& slot = kit.Icon(stars, "Star " + std::to_string(i + 1), "star_outline",
                                   A::Center, at, kStarSize, C::TextMuted);
    slot.SetRaycastTarget(true);  // the whole star takes the tap
    engine::Image& on =
        kit.Icon(slot.gameObject(), "On", "star", A::Center, {}, kStarSize, C::Gold);
    auto& toggle = slot.gameObject().AddComponent<engine::Toggle>();
    toggle.SetTargetGraphic(&slot);
    toggle.SetGraphic(&on);
    toggle.SetPressedScale(UiKit::kPressedScale);
    parts.star[i] = &toggle;
  }
  parts.hint = &kit.Text(stars, "Hint", "Tap a star to rate", kSmallFont, A::Center, {0.0f, kHintY},
                         {640.0f, 56.0f}, C::TextSoft, false)
                    .gameObject();

  // The rate offer and the thanks wait off to the left until their state slides them in, cut
  // at the panel's sides so that nothing of them peeks in where the screen is wider than the
  // panel (tablets).
  GameObject& slides =
      kit.Box(bg, "Slides", A::Center, {}, {kPanelSize.x, RateView::RATE_PANEL_SIZE.y * 2.0f});
  slides.AddComponent<engine::RectMask>();
  GameObject& rateText = kit.Box(slides, "Rate Text", A::Center,
                                 {RateView::RATE_TEXT_HIDDEN_X, kRateTextY}, kTextSize);
  kit.Text(rateText, "Text", "Would you rate Salvo\non the store?\nIt helps us a lot!", kBodyFont,
           A::Center, {}, kTextSize, C::TextSoft, false);
  parts.rateText = &rateText;
  parts.rateButton = &BigButton(kit, slides, "Rate Button", "RATE US",
                                {RateView::RATE_BUTTON_HIDDEN_X, kRateButtonY}, C::Green);
  GameObject& thankText = kit.Box(slides, "Thank Text", A::Center,
                                  {RateView::RATE_TEXT_HIDDEN_X, kThankTextY}, kTextSize);
  kit.Text(thankText, "Text", "Your stars help us make\nevery level better.", kBodyFont, A::Center,
           {}, kTextSize, C::TextSoft, false);
  parts.thankText = &thankText;
  parts.continueButton = &BigButton(kit, slides, "Continue Button", "CONTINUE",
                                    {RateView::RATE_BUTTON_HIDDEN_X, kContinueY}, C::Blue);

  // The later button: a quiet secondary button under the panel's main action.
  engine::Button& laterButton =
      kit.TextButton(bg, "Later Button", "Maybe later", "", A::Center,
                     {0.0f, RateView::THANKS_LATER_Y}, kLaterSize, C::SurfaceRaised, C::TextSoft);
  if (auto* label = laterButton.gameObject().GetComponentInChildren<engine::Label>(true))
    label->SetFontSize(kSmallFont);
  parts.rateLaterButton = &laterButton;

  RateView& view = root.AddComponent<RateView>();
  view.SetView(EView::RATE);
  view.Setup(parts);
  return view;
}

}  // namespace salvo
