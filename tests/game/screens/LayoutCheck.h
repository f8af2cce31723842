#pragma once

// What a player sees of a screen's layout, measured: every shown text (its measured extents,
// not its box) inside the panel it sits on with a little air at a button's sides, no two
// buttons of a screen on top of each other, and every text and button inside the safe area
// and clear of a banner. Hidden, faded-out and scrolled-away elements are not looked at.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/CaptureBackend.h"
#include "engine/render/Painter.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace layoutcheck {

using engine::GameObject;
using engine::Rect;

// A text cut by a clip that is not a scrolling list's is a fault too.
// A text is this far inside the sides of the button it labels, in canvas units.
constexpr float kButtonSideAir = 10.0f;
// Rounding of the font sizes and of the rects.
constexpr float kSlack = 1.0f;

inline std::string PathOf(const GameObject& go) {
  std::string path = go.Name();
  for (const GameObject* p = go.Parent(); p; p = p->Parent())
    path = p->Name() + "/" + path;
  return path;
}

inline std::string Describe(Rect r) {
  char text[96];
  std::snprintf(text, sizeof text, "(x %.0f..%.0f, y %.0f..%.0f)", r.x, r.XMax(), r.y, r.YMax());
  return text;
}

inline bool Inside(Rect inner, Rect outer, float airX = 0.0f) {
  return inner.x >= outer.x + airX - kSlack && inner.XMax() <= outer.XMax() - airX + kSlack &&
         inner.y >= outer.y - kSlack && inner.YMax() <= outer.YMax() + kSlack;
}

inline float OverlapArea(Rect a, Rect b) {
  Rect i = engine::CanvasWalker::Intersect(a, b);
  return i.width * i.height;
}

// Text widths from the real fonts (the offscreen painter's), in canvas units.
class TextMeasure {
 public:
  explicit TextMeasure(engine::Engine& engine)
      : backend_(std::make_unique<engine::CaptureBackend>(8, 8, engine.graphics.Fonts())) {
    painter_ = backend_->BeginFrame(engine::Color::Black(), engine.graphics.Atlas());
  }
  ~TextMeasure() {
    if (painter_) backend_->EndFrame();
  }
  bool Ok() const { return painter_ != nullptr; }
  float Width(std::string_view line, float size, bool bold) const {
    return painter_->MeasureText(line, size, bold).x;
  }

 private:
  std::unique_ptr<engine::CaptureBackend> backend_;
  engine::Painter* painter_ = nullptr;
};

// Where a label's text is drawn, in canvas units (y up): each line measured and placed by the
// label's alignment as Label::Draw places it, one font size tall (the ink of capitals and
// descenders) on its line.
inline Rect TextExtents(const engine::Label& label, const TextMeasure& measure) {
  const Rect box = label.rectTransform().CanvasRect();
  const float size = label.FontSize();
  std::vector<std::string_view> lines;
  std::string_view all(label.Text());
  for (size_t start = 0;;) {
    size_t end = all.find('\n', start);
    lines.push_back(all.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const float lineHeight = lines.size() == 1 ? size : size * label.LineSpacing();
  const float total = lineHeight * static_cast<float>(lines.size());
  float top = box.YMax();  // TextVAlign::Top
  if (label.VerticalAlignment() == engine::TextVAlign::Middle)
    top = box.y + (box.height + total) * 0.5f;
  if (label.VerticalAlignment() == engine::TextVAlign::Bottom) top = box.y + total;
  float left = box.XMax(), right = box.x;
  for (std::string_view line : lines) {
    if (line.empty()) continue;
    const float w = measure.Width(line, size, label.Bold());
    float x = box.x;
    if (label.Alignment() == engine::TextAlign::Center) x += (box.width - w) * 0.5f;
    if (label.Alignment() == engine::TextAlign::Right) x += box.width - w;
    left = std::min(left, x);
    right = std::max(right, x + w);
  }
  if (right < left) return {box.Center().x, top - total, 0.0f, total};
  return {left, top - total, right - left, total};
}

struct Found {
  std::string path;
  Rect rect;
  const GameObject* screen;  // the screen it belongs to (a child of the safe area)
  const GameObject* object;
};

// Visits a canvas the way it is drawn and keeps what a player sees of it.
class Collector {
 public:
  Collector(const TextMeasure& measure, const GameObject& safeArea, Rect canvas)
      : measure_(measure), safeArea_(safeArea), canvas_(canvas) {}

  void Visit(GameObject& go, const engine::UiWalkState& state) {
    if (state.alpha < 0.05f) return;
    if (auto* label = go.GetComponent<engine::Label>();
        label && label->IsActiveAndEnabled() && !label->Text().empty() &&
        label->GetColor().a * state.alpha >= 0.05f) {
      Rect text = TextExtents(*label, measure_);
      if (Visible(text, state)) {
        texts.push_back({PathOf(go), text, ScreenOf(go), &go});
        CheckInPanel(go, text, state);
      }
    }
    if (auto* button = go.GetComponent<engine::Button>();
        button && button->IsActiveAndEnabled() && button->Interactable() && state.interactable &&
        state.blocksRaycasts) {
      Rect r = button->rectTransform().CanvasRect();
      if (Visible(r, state))
        buttons.push_back({PathOf(go),
                           state.clipped ? engine::CanvasWalker::Intersect(r, state.clip) : r,
                           ScreenOf(go), &go});
    }
  }
  void PushClip(Rect) {}
  void PopClip() {}

  std::vector<Found> texts;
  std::vector<Found> buttons;
  std::vector<std::string> faults;

 private:
  // On the screen and not clipped away: what is parked off screen to slide in later, or
  // scrolled out of a list's view, is not seen.
  bool Visible(Rect r, const engine::UiWalkState& state) const {
    if (OverlapArea(r, canvas_) <= 0.0f) return false;
    return !state.clipped || !engine::CanvasWalker::Outside(r, state.clip);
  }
  const GameObject* ScreenOf(const GameObject& go) const {
    const GameObject* at = &go;
    while (at->Parent() && at->Parent() != &safeArea_)
      at = at->Parent();
    return at;
  }
  // The panel of a text: the nearest object above it that draws an image; a button's text
  // keeps some air at the button's sides. A text cut by a scroll view's clip is looked at only
  // inside the clip.
  void CheckInPanel(const GameObject& go, Rect text, const engine::UiWalkState& state) {
    if (state.clipped && !engine::CanvasWalker::Inside(text, state.clip)) {
      // A list's rows scroll out of its view; anything else cut by a clip is cut for good.
      if (!go.GetComponentInParent<engine::ScrollView>())
        faults.push_back("text \"" + FirstLine(go) + "\" of " + PathOf(go) + " " + Describe(text) +
                         " is cut by its clip " + Describe(state.clip));
      return;
    }
    const GameObject* below = &go;
    for (const GameObject* p = go.Parent(); p && p != &safeArea_; below = p, p = p->Parent()) {
      const engine::Image* image = PanelImage(*p, *below);
      if (!image) continue;
      Rect panel = image->rectTransform().CanvasRect();
      const float air = p->GetComponent<engine::Button>() ? kButtonSideAir : 0.0f;
      if (!Inside(text, panel, air))
        faults.push_back("text \"" + FirstLine(go) + "\" of " + PathOf(go) + " " + Describe(text) +
                         " runs past its panel " + PathOf(*p) + " " + Describe(panel) +
                         (air > 0.0f ? " (with its side air)" : ""));
      return;
    }
  }
  static bool Drawn(const engine::Image* image) {
    return image && image->IsActiveAndEnabled() && image->gameObject().ActiveInHierarchy() &&
           image->GetColor().a > 0.0f;
  }
  // What draws an object as a panel: its own image, or a child beside the text's branch that
  // fills most of it (a card built of a rim and a fill).
  static const engine::Image* PanelImage(const GameObject& p, const GameObject& branch) {
    auto* own = p.GetComponent<engine::Image>();
    if (Drawn(own)) return own;
    auto* rect = p.GetComponent<engine::RectTransform>();
    if (!rect) return nullptr;
    const Rect area = rect->CanvasRect();
    const engine::Image* best = nullptr;
    for (const auto& child : p.Children()) {
      if (child.get() == &branch) continue;
      auto* image = child->GetComponent<engine::Image>();
      if (!Drawn(image)) continue;
      const Rect r = image->rectTransform().CanvasRect();
      const bool fills = r.width >= area.width * 0.9f && r.height >= area.height * 0.9f &&
                         OverlapArea(r, area) >= area.width * area.height * 0.8f;
      // The smallest of the fills: the face inside a rim or a shadow.
      if (fills && (!best || r.width * r.height < best->rectTransform().CanvasRect().width *
                                                      best->rectTransform().CanvasRect().height))
        best = image;
    }
    return best;
  }
  static std::string FirstLine(const GameObject& go) {
    const std::string& all = go.GetComponent<engine::Label>()->Text();
    return all.substr(0, all.find('\n'));
  }

  const TextMeasure& measure_;
  const GameObject& safeArea_;
  Rect canvas_;
};

// Everything wrong with the shown screens of a canvas: the safe-area container's children are
// the screens; `banner` is where a shown banner lies (canvas units).
inline std::vector<std::string> CheckCanvas(const TextMeasure& measure, GameObject& safeArea,
                                            std::optional<Rect> banner) {
  const GameObject* canvas = safeArea.Parent();
  Collector found(measure, safeArea, canvas->GetComponent<engine::RectTransform>()->CanvasRect());
  for (const auto& screen : safeArea.Children())
    engine::CanvasWalker::Walk(*screen, found);
  std::vector<std::string> faults = found.faults;
  const Rect safe = safeArea.GetComponent<engine::RectTransform>()->CanvasRect();
  auto placed = [&](const Found& f, const char* kind) {
    if (!Inside(f.rect, safe))
      faults.push_back(std::string(kind) + " " + f.path + " " + Describe(f.rect) +
                       " leaves the safe area " + Describe(safe));
    if (banner && OverlapArea(f.rect, *banner) > kSlack)
      faults.push_back(std::string(kind) + " " + f.path + " " + Describe(f.rect) +
                       " lies under the banner " + Describe(*banner));
  };
  for (const Found& t : found.texts)
    placed(t, "text");
  for (const Found& b : found.buttons)
    placed(b, "button");
  auto related = [](const GameObject* a, const GameObject* b) {
    for (const GameObject* p = a; p; p = p->Parent())
      if (p == b) return true;
    for (const GameObject* p = b; p; p = p->Parent())
      if (p == a) return true;
    return false;
  };
  for (size_t i = 0; i < found.buttons.size(); ++i)
    for (size_t j = i + 1; j < found.buttons.size(); ++j) {
      const Found& a = found.buttons[i];
      const Found& b = found.buttons[j];
      if (a.screen != b.screen || related(a.object, b.object)) continue;
      if (OverlapArea(a.rect, b.rect) > kSlack)
        faults.push_back("buttons " + a.path + " " + Describe(a.rect) + " and " + b.path + " " +
                         Describe(b.rect) + " overlap");
    }
  return faults;
}

}  // namespace layoutcheck
