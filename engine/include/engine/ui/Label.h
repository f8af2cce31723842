#pragma once

#include <string>
#include <utility>

#include "engine/render/Painter.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Text in the element's rect. Line breaks start new lines; the font size is in canvas units.
class Label : public Graphic {
 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  TextAlign Alignment() const { return align_; }
  void SetAlignment(TextAlign align) { align_ = align; }
  TextVAlign VerticalAlignment() const { return valign_; }
  void SetVerticalAlignment(TextVAlign valign) { valign_ = valign; }
  bool Bold() const { return bold_; }
  void SetBold(bool bold) { bold_ = bold; }
  // Line height as a multiple of the font size.
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }

  void Draw(UiDrawContext& ctx) override;

 private:
  std::string text_;
  float fontSize_ = 36.0f;
  TextAlign align_ = TextAlign::Center;
  TextVAlign valign_ = TextVAlign::Middle;
  bool bold_ = false;
  float lineSpacing_ = 1.2f;
};

}  // namespace engine
