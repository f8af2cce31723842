/*
 * Draws a rectangle with a sprite or a plain colour: stretched, sliced by its borders, partly
 * filled along one axis, or as a radial fan. Draw picks the way and returns early when nothing
 * would show. Quad and fan corners go from local space through canvas units to pixels, so turned
 * elements come out turned.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

namespace engine {

namespace {

void Quad(UiDrawContext& ctx, const RectTransform& rt, const Sprite* sprite, Rect local,
          Color color) {
  // Corners run top left, top right, bottom right, bottom left; YMax is the top because local y
  // grows upward.
  Vec2 px[4] = {ctx.ToPixels(rt.LocalToCanvas({local.x, local.YMax()})),
                ctx.ToPixels(rt.LocalToCanvas({local.XMax(), local.YMax()})),
                ctx.ToPixels(rt.LocalToCanvas({local.XMax(), local.y})),
                ctx.ToPixels(rt.LocalToCanvas({local.x, local.y}))};
  ctx.painter().DrawQuad(sprite, px, color);
}

bool HasBorder(const Sprite& s) {
  return s.border[0] > 0 || s.border[1] > 0 || s.border[2] > 0 || s.border[3] > 0;
}

}  // namespace

void Image::Draw(UiDrawContext& ctx) {
  Color color = DrawColor(ctx);
  if (color.a <= 0.0f) return;
  RectTransform& rt = rectTransform();
  Rect local = rt.GetRect();
  // Also keeps a zero height out of the aspect division below.
  if (local.width <= 0.0f || local.height <= 0.0f) return;

  if (type_ == Type::Filled) {
    if (fillMethod_ == FillMethod::Radial360)
      DrawRadial(ctx, local);
    else
      DrawFilled(ctx, local);
    return;
  }
  if (type_ == Type::Sliced && sprite_ && HasBorder(*sprite_)) {
    Vec2 c[4];
    rt.CanvasCorners(c);
    // The painter slices axis-aligned rects only; a turned element falls back to a stretch.
    bool axisAligned = std::fabs(c[0].y - c[1].y) < 1e-3f && std::fabs(c[0].x - c[3].x) < 1e-3f;
    if (axisAligned) {
      ctx.painter().DrawSliced(*sprite_, ctx.ToPixelRect(rt.CanvasRect()), color);
      return;
    }
  }
  if (preserveAspect_ && sprite_ && sprite_->pixelSize.x > 0 && sprite_->pixelSize.y > 0) {
    // A 200x100 sprite has aspect 2. In a 300x100 rect w / h is 3, so w shrinks to 200 and the
    // quad is centred.
    float aspect = sprite_->pixelSize.x / sprite_->pixelSize.y;
    float w = local.width, h = local.height;
    if (w / h > aspect)
      w = h * aspect;
    else
      h = w / aspect;
    Vec2 c = local.Center();
    local = {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
  }
  Quad(ctx, rt, sprite_, local, color);
}

void Image::DrawFilled(UiDrawContext& ctx, Rect local) {
  if (fillAmount_ <= 0.0f) return;
  Rect part = local;
  Sprite cut;
  // A copy, because its uv range is narrowed below and the shared sprite must stay as it is.
  if (sprite_) cut = *sprite_;
  float t = fillAmount_;
  if (fillMethod_ == FillMethod::Horizontal) {
    part.width = local.width * t;
    if (!fillForward_) part.x = local.XMax() - part.width;
    // The uv range shrinks by the same share as the rect, so the picture is uncovered, not
    // squeezed. A backward fill of 0.25 on a width of 200 draws the last 50 units, with uvs
    // starting at 75% of the range.
    cut.uv.width = cut.uv.width * t;
    if (!fillForward_ && sprite_) cut.uv.x = sprite_->uv.x + sprite_->uv.width * (1.0f - t);
  } else {
    part.height = local.height * t;
    if (!fillForward_) part.y = local.YMax() - part.height;
    // Sprite uvs run top-down: the bottom of the picture is the end of the range.
    cut.uv.height = cut.uv.height * t;
    if (fillForward_ && sprite_) cut.uv.y = sprite_->uv.y + sprite_->uv.height * (1.0f - t);
  }
  Quad(ctx, rectTransform(), sprite_ ? &cut : nullptr, part, DrawColor(ctx));
}

void Image::DrawRadial(UiDrawContext& ctx, Rect local) {
  // A solid fan from the top, clockwise when forward; textured radial fills are not needed.
  if (fillAmount_ <= 0.0f) return;
  const RectTransform& rt = rectTransform();
  Color color = DrawColor(ctx);
  constexpr int kSegments = 48;
  // Fewer triangles for smaller fills: 0.25 gives 12, each covering 7.5 degrees.
  int segments = std::max(1, static_cast<int>(std::ceil(kSegments * fillAmount_)));
  Vec2 centre = local.Center();
  Vec2 radius{local.width * 0.5f, local.height * 0.5f};
  auto edge = [&](float turn) {
    float a = turn * 2.0f * kPi;
    float s = fillForward_ ? std::sin(a) : -std::sin(a);
    // A point on the rect's inscribed ellipse would leave the corners empty; push it to the
    // rect's edge instead.
    Vec2 d{s, std::cos(a)};
    // Dividing by the larger component moves the point onto a square: at an eighth of a turn both
    // are about 0.707, k is 1.414 and the result is the corner (1, 1). Sine and cosine are never
    // both 0, so the divisor is not 0 either.
    float k = 1.0f / std::max(std::fabs(d.x), std::fabs(d.y));
    return ctx.ToPixels(rt.LocalToCanvas(centre + Vec2{d.x * k * radius.x, d.y * k * radius.y}));
  };
  std::vector<Vec2> pos;
  std::vector<Color> col;
  pos.reserve(static_cast<size_t>(segments) * 3);
  Vec2 c = ctx.ToPixels(rt.LocalToCanvas(centre));
  for (int i = 0; i < segments; ++i) {
    float a0 = fillAmount_ * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = fillAmount_ * static_cast<float>(i + 1) / static_cast<float>(segments);
    pos.push_back(c);
    pos.push_back(edge(a0));
    pos.push_back(edge(a1));
  }
  col.assign(pos.size(), color);
  ctx.painter().DrawTriangles(pos.data(), col.data(), static_cast<int>(pos.size()));
}

}  // namespace engine
