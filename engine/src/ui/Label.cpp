/*
 * Draws text inside its rectangle, with one painter call for a single line or one for each
 * non-empty line of a stacked block. Box and font size are converted to pixels first, where y
 * grows downward.
 */
#include "engine/ui/Label.h"

#include <string_view>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

namespace engine {

void Label::Draw(UiDrawContext& ctx) {
  if (text_.empty()) return;
  Color color = DrawColor(ctx);
  if (color.a <= 0.0f) return;
  Rect box = ctx.ToPixelRect(rectTransform().CanvasRect());
  float sizePx = fontSize_ * ctx.PixelsPerUnit();
  if (text_.find('\n') == std::string::npos) {
    ctx.painter().DrawText(text_, box, sizePx, color, align_, valign_, bold_);
    return;
  }
  // Several lines: stack them as a block placed by the vertical alignment.
  std::string_view all(text_);
  int lines = 1;
  for (char ch : all)
    if (ch == '\n') ++lines;
  float lineHeight = sizePx * lineSpacing_;
  float total = lineHeight * static_cast<float>(lines);
  float top = box.y;
  // Three lines of 20 in a box 100 high make 60, so the block starts 20 below the top.
  if (valign_ == TextVAlign::Middle) top = box.y + (box.height - total) * 0.5f;
  if (valign_ == TextVAlign::Bottom) top = box.y + box.height - total;
  size_t start = 0;
  for (int i = 0; i < lines; ++i) {
    size_t end = all.find('\n', start);
    std::string_view line =
        all.substr(start, end == std::string_view::npos ? all.size() - start : end - start);
    if (!line.empty()) {
      Rect lineBox{box.x, top + lineHeight * static_cast<float>(i), box.width, lineHeight};
      // The block is already placed, so each line is just centred in its own strip.
      ctx.painter().DrawText(line, lineBox, sizePx, color, align_, TextVAlign::Middle, bold_);
    }
    // A trailing newline leaves an empty last line, which is not drawn but still takes up height.
    start = end == std::string_view::npos ? all.size() : end + 1;
  }
}

}  // namespace engine
