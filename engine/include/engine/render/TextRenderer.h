#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/Painter.h"

namespace engine {

// One line of text in the world, anchored at its transform: left-aligned text starts there,
// centred text is centred on it, right-aligned text ends there; vertically centred. Font size
// is the line height in world units, multiplied by the transform's vertical scale; the text
// turns with the transform.
class TextRenderer : public Drawable {
 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float FontSize() const { return fontSize_; }
  void SetFontSize(float worldUnits) { fontSize_ = worldUnits; }
  TextAlign Alignment() const { return alignment_; }
  void SetAlignment(TextAlign align) { alignment_ = align; }
  bool Bold() const { return bold_; }
  void SetBold(bool bold) { bold_ = bold; }
  // A text wider than this (world units, before the transform's scale; 0: no limit) is drawn
  // at the font size that fits, so longer numbers shrink instead of running off their tile.
  float MaxWidth() const { return maxWidth_; }
  void SetMaxWidth(float worldUnits) { maxWidth_ = worldUnits; }
  // A rim of `width` (a fraction of the drawn size; 0: none) in `color` around the glyphs, so
  // the text reads on light and busy backgrounds alike.
  Color OutlineColor() const { return outlineColor_; }
  float OutlineWidth() const { return outlineWidth_; }
  void SetOutline(Color color, float width) {
    outlineColor_ = color;
    outlineWidth_ = width;
  }

  void Draw(Painter& painter, const Camera& camera) override;

 private:
  std::string text_;
  Color color_ = Color::White();
  float fontSize_ = 0.3f;
  TextAlign alignment_ = TextAlign::Center;
  bool bold_ = true;
  float maxWidth_ = 0.0f;
  Color outlineColor_ = Color::Black();
  float outlineWidth_ = 0.0f;
};

}  // namespace engine
