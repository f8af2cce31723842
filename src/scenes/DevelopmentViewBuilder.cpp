/*
 * Builds the developer screen as one tree of UI objects: a root with backdrop, title and close
 * button, a card with the level field and the clear-progress row, a confirm button, and a card of
 * tool buttons. Build stores the address of each control in a local DevelopmentView::Parts as it
 * is made, then adds the view component to the root and hands it the whole set through Setup.
 * Reactions to taps are not wired here; the code settles layout, colours and input limits.
 */
#include "scenes/DevelopmentViewBuilder.h"

#include <algorithm>

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "scenes/ScreenParts.h"
#include "scenes/UiKit.h"
#include "screens/DevelopmentView.h"

namespace salvo {

namespace {

using engine::GameObject;
using engine::Vec2;
using A = UiKit::Anchor;
using C = UiKit::Colors;
using F = UiKit::Fonts;

constexpr float kCardWidth = 620.0f;
// Leaves (620 - 560) / 2 = 30 units at each side of a card. Captions, the level field, the check
// row and the widest tool button share this width, so their edges line up.
constexpr float kInnerWidth = 560.0f;
// A level number fits in nine digits; a tenth could pass the largest level the game counts.
constexpr int kLevelDigits = 9;
constexpr float kToolCaptionAir = 22.0f;
constexpr float kCheckBox = 60.0f;
// The inner well is 60 - 2 * 4 = 52 units wide, which leaves a 4 unit ring of the outer colour as
// the outline. The 44 unit tick has to stay below 52 to remain inside it.
constexpr float kCheckRim = 4.0f;

engine::Label& SectionCaption(UiKit& kit, GameObject& card, const char* text) {
  return kit.Text(card, "Caption", text, F::Caption, A::Top, {0.0f, -44.0f}, {kInnerWidth, 40.0f},
                  C::TextSoft, true, engine::TextAlign::Left);
}

// Text width is taken to grow in proportion to type size, so the free width divided by the
// estimate at size 1 gives the largest size that fits. A 272 wide button has 272 - 2 * 22 = 228
// units free; a caption estimated at 12 units for size 1 may then be set at 19 at most.
engine::Button& ToolButton(UiKit& kit, GameObject& card, const char* name, const char* caption,
                           Vec2 pos, Vec2 size, engine::Color color) {
  engine::Button& button = kit.TextButton(card, name, caption, "", A::Top, pos, size, color);
  // The caption keeps some air at the button's sides: a long one is set smaller.
  const float fits = (size.x - 2.0f * kToolCaptionAir) / UiKit::EstimateTextWidth(caption, 1.0f);
  // The minimum is a ceiling too: a short caption stays at the common size instead of growing to
  // fill its button. A button without a label is left as it is.
  if (auto* label = button.gameObject().GetComponentInChildren<engine::Label>(true))
    label->SetFontSize(std::min(F::Caption + 2.0f, fits));
  return button;
}

}  // namespace

DevelopmentView& DevelopmentViewBuilder::Build(UiKit& kit, GameObject& safeArea) {
  GameObject& root = ScreenParts::Root(kit, safeArea, "Development View");
  kit.Backdrop(root, "Backdrop", C::BackgroundDeep);
  ScreenParts::Decorate(kit, root, 8u);
  DevelopmentView::Parts parts;
  kit.Text(root, "Title", "DEVELOPER", F::Title, A::Top, {0.0f, -90.0f}, {500.0f, 80.0f});
  parts.closeButton = &kit.IconButton(root, "Close Button", "close", A::TopRight, {-70.0f, -90.0f},
                                      84.0f, C::SurfaceRaised, C::TextSoft);

  // --- progress: the level to jump to and the clearing ------------------------------------------
  GameObject& progress =
      kit.Card(root, "Progress Card", A::Top, {0.0f, -335.0f}, {kCardWidth, 330.0f}).gameObject();
  SectionCaption(kit, progress, "JUMP TO LEVEL");
  engine::Image& fieldBack = kit.Rounded(progress, "Level Field", A::Top, {0.0f, -118.0f},
                                         {kInnerWidth, 92.0f}, C::BackgroundDeep);
  GameObject& field = fieldBack.gameObject();
  kit.Icon(field, "Icon", "play", A::Left, {46.0f, 0.0f}, 36.0f, C::TextMuted);
  // The typed text and the placeholder use the same position and box, so the prompt stands where
  // the digits will appear. Move or resize them together.
  engine::Label& text = kit.Text(field, "Text", "", F::Heading, A::Left, {310.0f, 0.0f},
                                 {460.0f, 80.0f}, C::Text, true, engine::TextAlign::Left);
  engine::Label& placeholder =
      kit.Text(field, "Placeholder", "Level number", F::Body, A::Left, {310.0f, 0.0f},
               {460.0f, 80.0f}, C::TextMuted, false, engine::TextAlign::Left);
  auto& input = field.AddComponent<engine::InputField>();
  input.SetTextComponent(&text);
  input.SetPlaceholder(&placeholder);
  input.SetTargetGraphic(&fieldBack);
  input.SetContentType(engine::InputField::ContentType::IntegerNumber);
  input.SetCharacterLimit(kLevelDigits);
  parts.currentLevel = &input;

  // The clear-progress check box: the whole row takes the tap.
  GameObject& clear =
      kit.Box(progress, "Clear Progress", A::Top, {0.0f, -228.0f}, {kInnerWidth, 80.0f});
  // The row has no picture of its own, so a fully transparent image gives it a surface of 560 by
  // 80 to tap. The box and its well are taken out of raycasts so that they do not catch the tap in
  // its place.
  engine::Image& clearHit = clear.AddComponent<engine::Image>();
  clearHit.SetColor(engine::Color::Clear());
  // An outlined box that takes a green tick.
  engine::Image& box =
      kit.Rounded(clear, "Box", A::Left, {36.0f, 0.0f}, {kCheckBox, kCheckBox}, C::TextMuted);
  box.SetRaycastTarget(false);
  kit.Rounded(box.gameObject(), "Well", A::Center, {},
              {kCheckBox - 2.0f * kCheckRim, kCheckBox - 2.0f * kCheckRim}, C::BackgroundDeep)
      .SetRaycastTarget(false);
  engine::Image& tick =
      kit.Icon(box.gameObject(), "Check", "check", A::Center, {}, 44.0f, C::Green);
  kit.Text(clear, "Caption", "CLEAR PROGRESS", F::Body, A::Left, {300.0f, 0.0f}, {400.0f, 60.0f},
           C::Text, true, engine::TextAlign::Left);
  // The toggle sits on the row, the same object as the transparent image, and not on the small
  // box. It is given the tick as its graphic and the box as its target graphic.
  auto& clearToggle = clear.AddComponent<engine::Toggle>();
  clearToggle.SetGraphic(&tick);
  clearToggle.SetTargetGraphic(&box);
  parts.clearProgress = &clearToggle;
  kit.Text(progress, "Hint", "With no level, CONFIRM quits the game", F::Caption, A::Top,
           {0.0f, -292.0f}, {kInnerWidth, 36.0f}, C::TextMuted, false, engine::TextAlign::Left);

  // A child of the root, not of a card: moving or resizing the progress card does not carry this
  // button along, so its offset must be changed by hand.
  parts.confirmButton = &kit.TextButton(root, "Confirm Button", "CONFIRM", "play", A::Top,
                                        {0.0f, -568.0f}, {kCardWidth, 100.0f}, C::Green);

  // --- tools --------------------------------------------------------------------------------
  GameObject& tools =
      kit.Card(root, "Tools Card", A::Top, {0.0f, -860.0f}, {kCardWidth, 410.0f}).gameObject();
  SectionCaption(kit, tools, "TOOLS");
  // Two of these fill a row: 272 + 16 + 272 = 560, the inner width. The centres at -144 and 144
  // are 288 apart, which makes the gap of 16; rows 108 apart with a height of 92 leave the same
  // gap.
  const Vec2 half{272.0f, 92.0f};
  parts.closeAdsButton =
      &ToolButton(kit, tools, "Close Ads Button", "ADS OFF", {-144.0f, -122.0f}, half, C::Amber);
  parts.openDebugButton =
      &ToolButton(kit, tools, "Open Debug Button", "DEBUG", {144.0f, -122.0f}, half, C::Violet);
  parts.showTopBannerButton =
      &ToolButton(kit, tools, "Top Banner Button", "TOP BANNER", {-144.0f, -230.0f}, half, C::Blue);
  parts.showBottomBannerButton = &ToolButton(kit, tools, "Bottom Banner Button", "BOTTOM BANNER",
                                             {144.0f, -230.0f}, half, C::Blue);
  parts.testCrashButton = &ToolButton(kit, tools, "Test Crash Button", "THROW TEST EXCEPTION",
                                      {0.0f, -338.0f}, {kInnerWidth, 92.0f}, C::Coral);

  DevelopmentView& view = root.AddComponent<DevelopmentView>();
  view.SetView(EView::DEVELOPMENT);
  // Setup comes after the last tool button because the pointers in parts are complete only then. A
  // new control has to be stored in parts above this call.
  view.Setup(parts);
  return view;
}

}  // namespace salvo
