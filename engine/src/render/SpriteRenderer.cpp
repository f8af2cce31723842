#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Local space (world units, y up) to target pixels as origin + x * ax + y * ay.
struct Mapping {
  Vec2 origin, ax, ay;
  Vec2 operator()(float x, float y) const { return origin + ax * x + ay * y; }
};

Mapping MapFor(const Transform& t, const Camera& camera) {
  Vec2 o = t.TransformPoint({0, 0});
  Vec2 to = camera.WorldToTargetPoint(o);
  return {to, camera.WorldToTargetPoint(t.TransformPoint({1, 0})) - to,
          camera.WorldToTargetPoint(t.TransformPoint({0, 1})) - to};
}

}  // namespace

Vec2 SpriteRenderer::Size() const {
  if (hasSize_ || !sprite_) return size_;
  float ppu = sprite_->pixelsPerUnit > 0.0f ? sprite_->pixelsPerUnit : 100.0f;
  return sprite_->pixelSize / ppu;
}

Vec2 SpriteRenderer::WorldSize() const {
  Vec2 s = transform().LossyScale();
  Vec2 size = Size();
  return {size.x * std::fabs(s.x), size.y * std::fabs(s.y)};
}

void SpriteRenderer::Draw(Painter& painter, const Camera& camera) {
  if (color_.a <= 0.0f) return;
  Mapping map = MapFor(transform(), camera);
  Vec2 size = Size();
  float hx = size.x * 0.5f, hy = size.y * 0.5f;
  float fx = flipX_ ? -1.0f : 1.0f, fy = flipY_ ? -1.0f : 1.0f;

  if (picture_ && !picture_->Empty()) {
    Vec2 a = map(-hx, hy), b = map(hx, -hy);
    Rect box{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    painter.DrawImage(*picture_, {0.0f, 0.0f, 1.0f, 1.0f}, box, color_);
    return;
  }

  bool sliced =
      drawMode_ == DrawMode::Sliced && sprite_ &&
      (sprite_->border[0] + sprite_->border[1] + sprite_->border[2] + sprite_->border[3]) > 0.0f;
  if (!sliced) {
    const Vec2 corners[4] = {map(-hx * fx, hy * fy), map(hx * fx, hy * fy), map(hx * fx, -hy * fy),
                             map(-hx * fx, -hy * fy)};
    painter.DrawQuad(sprite_, corners, color_);
    return;
  }

  // Nine cells in local space: the borders keep their world size (texels / pixels per unit)
  // and shrink evenly when the size is smaller than both borders together.
  const Sprite& s = *sprite_;
  float ppu = s.pixelsPerUnit > 0.0f ? s.pixelsPerUnit : 100.0f;
  float l = s.border[0] / ppu, b = s.border[1] / ppu, r = s.border[2] / ppu, t = s.border[3] / ppu;
  FitBorders(l, r, size.x);
  FitBorders(b, t, size.y);
  const float xs[4] = {-hx, -hx + l, hx - r, hx};
  const float ys[4] = {hy, hy - t, -hy + b, -hy};  // top to bottom
  float du = s.uv.width / std::max(s.pixelSize.x, 1.0f);
  float dv = s.uv.height / std::max(s.pixelSize.y, 1.0f);
  const float us[4] = {s.uv.x, s.uv.x + s.border[0] * du, s.uv.XMax() - s.border[2] * du,
                       s.uv.XMax()};
  const float vs[4] = {s.uv.y, s.uv.y + s.border[3] * dv, s.uv.YMax() - s.border[1] * dv,
                       s.uv.YMax()};
  const float texX[3] = {s.border[0], s.pixelSize.x - s.border[0] - s.border[2], s.border[2]};
  const float texY[3] = {s.border[3], s.pixelSize.y - s.border[3] - s.border[1], s.border[1]};
  // Turned cells are filtered each on its own, with soft edges: inner edges overlap by a pixel
  // so that no hairline of background shows between them. Upright cells meet exactly.
  bool turned = std::fabs(map.ax.y) > 1e-3f * map.ax.Length();
  float seamX = turned ? 1.0f / std::max(map.ax.Length(), 1e-3f) : 0.0f;
  float seamY = turned ? 1.0f / std::max(map.ay.Length(), 1e-3f) : 0.0f;
  Sprite cell;
  cell.page = s.page;
  cell.pixelsPerUnit = s.pixelsPerUnit;
  for (int row = 0; row < 3; ++row) {
    if (ys[row] - ys[row + 1] <= 0.0f) continue;
    float top = ys[row] + (row > 0 ? seamY : 0.0f);
    float bottom = ys[row + 1] - (row < 2 ? seamY : 0.0f);
    for (int col = 0; col < 3; ++col) {
      if (xs[col + 1] - xs[col] <= 0.0f) continue;
      float left = xs[col] - (col > 0 ? seamX : 0.0f);
      float right = xs[col + 1] + (col < 2 ? seamX : 0.0f);
      cell.uv = {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
      cell.pixelSize = {std::max(texX[col], 1.0f), std::max(texY[row], 1.0f)};
      const Vec2 corners[4] = {map(left * fx, top * fy), map(right * fx, top * fy),
                               map(right * fx, bottom * fy), map(left * fx, bottom * fy)};
      painter.DrawQuad(&cell, corners, color_);
    }
  }
}

}  // namespace engine
