/*
 * Draws one string at its object's place on the render target. Draw converts the font size from
 * world units to pixels, shrinks it when the measured text is wider than the limit, then paints
 * the outline copies first and the fill last, so that the fill lies on top.
 */
#include "engine/render/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace engine {

void TextRenderer::Draw(Painter& painter, const Camera& camera) {
  if (text_.empty() || color_.a <= 0.0f) return;
  const float scale = std::fabs(transform().LossyScale().y);
  const float pixelsPerUnit = camera.TargetPixelsPerUnit();
  float sizePx = fontSize_ * scale * pixelsPerUnit;
  if (sizePx < 1.0f) return;  // too small to read; also keeps fonts from tiny sizes
  if (maxWidth_ > 0.0f) {
    const float limitPx = maxWidth_ * scale * pixelsPerUnit;
    // The shrink assumes that width grows in step with size: text 300 px wide at size 40 under a
    // limit of 150 px is drawn at size 20.
    const float widthPx = painter.MeasureText(text_, sizePx, bold_).x;
    if (widthPx > limitPx && widthPx > 0.0f) sizePx *= limitPx / widthPx;
    if (sizePx < 1.0f) return;
  }
  Vec2 anchor = camera.WorldToTargetPoint(transform().Position());
  const float degrees = transform().Rotation();
  if (outlineWidth_ > 0.0f && outlineColor_.a > 0.0f) {
    // Eight copies around the glyphs, at least a pixel out; the rim fades with the text.
    const float r = std::max(1.0f, sizePx * outlineWidth_);
    // Multiplying by about 1 / sqrt(2) on both axes puts the diagonal copies at distance r too, so
    // the rim is equally thick all round.
    const float d = r * 0.7071f;
    const Vec2 offsets[8] = {{r, 0}, {-r, 0}, {0, r}, {0, -r}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
    const Color rim = outlineColor_.WithAlpha(outlineColor_.a * color_.a);
    for (const Vec2& o : offsets)
      painter.DrawTextRotated(text_, {anchor.x + o.x, anchor.y + o.y}, sizePx, rim, alignment_,
                              degrees, bold_);
  }
  painter.DrawTextRotated(text_, anchor, sizePx, color_, alignment_, degrees, bold_);
}

}  // namespace engine
