/*
 * Assembles the debug screen as a tree of UiKit parts under one root and returns its DebugView.
 * Two cards carry the content: an upper one with a plain label, and a lower one whose label is
 * driven by a read-only input field. The view component is added last, because its Setup takes the
 * addresses of the label, the field and the close button, which have to exist by then.
 */
#include "scenes/DebugViewBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "scenes/ScreenParts.h"
#include "scenes/UiKit.h"
#include "screens/DebugView.h"

namespace salvo {

namespace {

using engine::GameObject;
using engine::Vec2;
using A = UiKit::Anchor;
using C = UiKit::Colors;
using F = UiKit::Fonts;

constexpr float kCardWidth = 640.0f;
// Leaves 28 units free on each side of the card: (640 - 584) / 2.
constexpr float kTextWidth = 584.0f;
// Small enough for a deep link with its campaign on one line.
constexpr float kLineFont = 21.0f;

// Makes an empty label for text that grows downwards. The kit call sets only the horizontal
// alignment, so the vertical one is moved to the top here; both text areas share this look.
engine::Label& TopLeftText(UiKit& kit, GameObject& parent, const char* name, Vec2 size,
                           engine::Color color) {
  engine::Label& label = kit.Text(parent, name, "", kLineFont, A::Center, {}, size, color, false,
                                  engine::TextAlign::Left);
  label.SetVerticalAlignment(engine::TextVAlign::Top);
  label.SetLineSpacing(1.15f);
  return label;
}

}  // namespace

DebugView& DebugViewBuilder::Build(UiKit& kit, GameObject& safeArea) {
  GameObject& root = ScreenParts::Root(kit, safeArea, "Debug View");
  kit.Backdrop(root, "Backdrop", C::BackgroundDeep);
  kit.Text(root, "Title", "DEBUG", F::Title, A::Top, {0.0f, -90.0f}, {500.0f, 80.0f});
  engine::Button& close = kit.IconButton(root, "Close Button", "close", A::TopRight,
                                         {-70.0f, -90.0f}, 84.0f, C::SurfaceRaised, C::TextSoft);

  // The lines: screen metrics first, then what the game adds.
  GameObject& card =
      kit.Card(root, "Lines Card", A::Top, {0.0f, -500.0f}, {kCardWidth, 640.0f}).gameObject();
  kit.Text(card, "Caption", "DEVICE AND LINKS", F::Caption, A::Top, {0.0f, -40.0f},
           {kTextWidth, 40.0f}, C::TextSoft, true, engine::TextAlign::Left);
  GameObject& lines = kit.Box(card, "Lines", A::Top, {0.0f, -345.0f}, {kTextWidth, 560.0f});
  engine::Label& text = TopLeftText(kit, lines, "Text", {kTextWidth, 560.0f}, C::Text);

  // A second area whose text can be selected (read only).
  GameObject& copyCard =
      kit.Card(root, "Field Card", A::Top, {0.0f, -1010.0f}, {kCardWidth, 300.0f}).gameObject();
  kit.Text(copyCard, "Caption", "SELECTABLE", F::Caption, A::Top, {0.0f, -40.0f},
           {kTextWidth, 40.0f}, C::TextSoft, true, engine::TextAlign::Left);
  engine::Image& fieldBack = kit.Rounded(copyCard, "Input Field", A::Top, {0.0f, -170.0f},
                                         {kTextWidth, 200.0f}, C::BackgroundDeep);
  // The text area is 32 narrower and 24 lower than its 584 by 200 background, so centred in it the
  // text keeps 16 units clear at the sides and 12 above and below.
  engine::Label& fieldText =
      TopLeftText(kit, fieldBack.gameObject(), "Text", {kTextWidth - 32.0f, 176.0f}, C::TextSoft);
  // The input field sits on the background's own object and writes through the child label, so the
  // label has to be made first.
  auto& input = fieldBack.gameObject().AddComponent<engine::InputField>();
  input.SetTextComponent(&fieldText);
  input.SetTargetGraphic(&fieldBack);
  input.SetMultiLine(true);
  input.SetReadOnly(true);

  DebugView& view = root.AddComponent<DebugView>();
  view.SetView(EView::DEBUG);
  view.Setup(&text, &input, &close);
  return view;
}

}  // namespace salvo
