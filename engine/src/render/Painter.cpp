/*
 * Supplies default drawing for painters that implement just the basic calls: a nine-slice sprite
 * is cut into quads for DrawQuad, and turned text is laid out upright with MeasureText and passed
 * to DrawText. Painters that can do better override these methods and may still call them as a
 * fallback. The default DrawImage draws nothing.
 */
#include "engine/render/Painter.h"

namespace engine {

void Painter::DrawSlicedScaled(const Sprite& sprite, Rect r, Color color, float borderScale) {
  // Borders in pixels (left, bottom, right, top), shrunk evenly when they do not fit.
  float l = sprite.border[0] * borderScale, b = sprite.border[1] * borderScale;
  float rt = sprite.border[2] * borderScale, t = sprite.border[3] * borderScale;
  FitBorders(l, rt, r.width);
  FitBorders(b, t, r.height);
  const float xs[4] = {r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
  const float ys[4] = {r.y, r.y + t, r.y + r.height - b, r.y + r.height};
  float du = sprite.pixelSize.x > 0.0f ? sprite.uv.width / sprite.pixelSize.x : 0.0f;
  float dv = sprite.pixelSize.y > 0.0f ? sprite.uv.height / sprite.pixelSize.y : 0.0f;
  // Source cuts use the unscaled borders while the target cuts use the scaled ones, so corner art
  // is resized and not cropped. With a 32 pixel sprite over a uv width of 0.25, a border of 8
  // takes 8 * 0.25 / 32 = 0.0625 of the page.
  const float us[4] = {sprite.uv.x, sprite.uv.x + sprite.border[0] * du,
                       sprite.uv.XMax() - sprite.border[2] * du, sprite.uv.XMax()};
  const float vs[4] = {sprite.uv.y, sprite.uv.y + sprite.border[3] * dv,
                       sprite.uv.YMax() - sprite.border[1] * dv, sprite.uv.YMax()};
  const float texX[3] = {sprite.border[0], sprite.pixelSize.x - sprite.border[0] - sprite.border[2],
                         sprite.border[2]};
  const float texY[3] = {sprite.border[3], sprite.pixelSize.y - sprite.border[3] - sprite.border[1],
                         sprite.border[1]};
  Sprite cell;
  cell.page = sprite.page;
  cell.pixelsPerUnit = sprite.pixelsPerUnit;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Without borders the outer cells have no area, and one quad, the middle, remains.
      if (xs[col + 1] - xs[col] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f) continue;
      cell.uv = {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
      cell.pixelSize = {std::max(texX[col], 1.0f), std::max(texY[row], 1.0f)};
      const Vec2 corners[4] = {{xs[col], ys[row]},
                               {xs[col + 1], ys[row]},
                               {xs[col + 1], ys[row + 1]},
                               {xs[col], ys[row + 1]}};
      DrawQuad(&cell, corners, color);
    }
  }
}

void Painter::DrawTextRotated(std::string_view text, Vec2 anchor, float sizePx, Color color,
                              TextAlign align, float /*degrees*/, bool bold) {
  Vec2 size = MeasureText(text, sizePx, bold);
  float x = anchor.x;
  // The anchor is the left end, centre or right end of the line by align, and its middle in
  // height.
  if (align == TextAlign::Center) x -= size.x * 0.5f;
  if (align == TextAlign::Right) x -= size.x;
  DrawText(text, {x, anchor.y - size.y * 0.5f, size.x, size.y}, sizePx, color, align,
           TextVAlign::Middle, bold);
}

}  // namespace engine

namespace engine {

void Painter::DrawImage(const PixelImage& /*image*/, Rect /*uv*/, Rect /*pixelRect*/,
                        Color /*color*/) {}

}  // namespace engine
