#include "scenes/DebugViewBuilder.h"

#include <string>
#include <string_view>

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
constexpr float kTextWidth = 584.0f;
// Lines longer than the card are broken to fit it.
constexpr float kLineFont = 27.0f;
constexpr float kFieldFont = 22.0f;
constexpr float kLineSpacing = 1.15f;
constexpr float kLinesHeight = 520.0f;

// `text` with each line broken, at a space where one is near enough and anywhere else when not
// (links and ids have none), so that no piece is wider than `width` at the lines' type.
std::string Wrap(const std::string& text, float width) {
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (UiKit::EstimateTextWidth(line, kLineFont, false) > width) {
      size_t fit = 1;
      while (fit < line.size() &&
             UiKit::EstimateTextWidth(std::string_view(line).substr(0, fit + 1), kLineFont,
                                      false) <= width)
        ++fit;
      size_t space = line.rfind(' ', fit);
      size_t cut = space != std::string::npos && space > fit / 2 ? space : fit;
      out += line.substr(0, cut) + "\n";
      line = line.substr(cut < line.size() && line[cut] == ' ' ? cut + 1 : cut);
    }
    out += line;
    if (end < text.size()) out += "\n";
    start = end + 1;
  }
  return out;
}

// The last lines of `text` that fit `height` at the lines' type: the newest stay in sight and
// nothing runs out of the card, however many lines the game adds.
std::string LastLinesThatFit(const std::string& text, float height) {
  const size_t fit = static_cast<size_t>(height / (kLineFont * kLineSpacing));
  size_t lines = 1;
  size_t at = text.size();
  while (at > 0) {
    size_t br = text.rfind('\n', at - 1);
    if (br == std::string::npos) break;
    if (br + 1 < text.size() && ++lines > fit) return text.substr(br + 1);
    at = br;
  }
  return text;
}

engine::Label& TopLeftText(UiKit& kit, GameObject& parent, const char* name, Vec2 size,
                           engine::Color color) {
  engine::Label& label = kit.Text(parent, name, "", kLineFont, A::Center, {}, size, color, false,
                                  engine::TextAlign::Left);
  label.SetVerticalAlignment(engine::TextVAlign::Top);
  label.SetLineSpacing(kLineSpacing);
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
      kit.Card(root, "Lines Card", A::Top, {0.0f, -480.0f}, {kCardWidth, 600.0f}).gameObject();
  kit.Text(card, "Caption", "DEVICE AND LINKS", F::Caption, A::Top, {0.0f, -40.0f},
           {kTextWidth, 40.0f}, C::TextSoft, true, engine::TextAlign::Left);
  GameObject& lines = kit.Box(card, "Lines", A::Top, {0.0f, -330.0f}, {kTextWidth, kLinesHeight});
  engine::Label& text = TopLeftText(kit, lines, "Text", {kTextWidth, kLinesHeight}, C::Text);

  // A second area whose text can be selected (read only).
  GameObject& copyCard =
      kit.Card(root, "Field Card", A::Top, {0.0f, -970.0f}, {kCardWidth, 300.0f}).gameObject();
  kit.Text(copyCard, "Caption", "SELECTABLE", F::Caption, A::Top, {0.0f, -40.0f},
           {kTextWidth, 40.0f}, C::TextSoft, true, engine::TextAlign::Left);
  engine::Image& fieldBack = kit.Rounded(copyCard, "Input Field", A::Top, {0.0f, -170.0f},
                                         {kTextWidth, 200.0f}, C::BackgroundDeep);
  engine::Label& fieldText =
      TopLeftText(kit, fieldBack.gameObject(), "Text", {kTextWidth - 32.0f, 176.0f}, C::TextSoft);
  // An advertising id on one line, to select whole.
  fieldText.SetFontSize(kFieldFont);
  auto& input = fieldBack.gameObject().AddComponent<engine::InputField>();
  input.SetTextComponent(&fieldText);
  input.SetTargetGraphic(&fieldBack);
  input.SetMultiLine(true);
  input.SetReadOnly(true);

  DebugView& view = root.AddComponent<DebugView>();
  view.SetView(EView::DEBUG);
  view.Setup(&text, &input, &close);
  view.SetWrap(
      [](const std::string& all) { return LastLinesThatFit(Wrap(all, kTextWidth), kLinesHeight); });
  return view;
}

}  // namespace salvo
