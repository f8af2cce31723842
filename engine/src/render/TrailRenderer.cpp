/*
 * Records where an object has been and draws that path as a ribbon whose width and colour change
 * with age. LateUpdate drops expired points and writes the current position into a fixed ring;
 * Draw copies the live points, newest first, into scratch arrays and turns them into triangles.
 * The constructor sizes those arrays for the fullest possible ring, and Draw indexes them without
 * growing them.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/scene/Transform.h"

namespace engine {

TrailRenderer::TrailRenderer(int capacity) {
  int cap = capacity < 2 ? 2 : capacity;
  points_.resize(static_cast<size_t>(cap));
  // The live head plus every point; two triangles per segment.
  line_.resize(static_cast<size_t>(cap + 1));
  ages_.resize(line_.size());
  // A full ring plus the live head gives cap + 1 line points, hence at most cap segments of six
  // vertices.
  positions_.resize(static_cast<size_t>(cap) * 6);
  colors_.resize(positions_.size());
}

void TrailRenderer::Clear() {
  count_ = 0;
  head_ = 0;
}

const TrailRenderer::Point& TrailRenderer::At(int newestFirst) const {
  int n = static_cast<int>(points_.size());
  // The remainder of a negative number is negative in C++, so n is added before a second modulo.
  // With head_ 1, newestFirst 3 and n 8: -2, then 6, which is the slot three steps back round the
  // ring.
  return points_[static_cast<size_t>(((head_ - newestFirst) % n + n) % n)];
}

Vec2 TrailRenderer::PointPosition(int newestFirst) const {
  return At(newestFirst).position;
}

void TrailRenderer::Expire(double now) {
  // The oldest point sits at count_ - 1, so lowering the count is enough to forget it; its slot is
  // overwritten later.
  while (count_ > 0 && now - At(count_ - 1).time > time_)
    --count_;
}

void TrailRenderer::OnEnable() {
  Clear();
}

void TrailRenderer::LateUpdate() {
  double now = engine().time.GameTime();
  Expire(now);
  if (!emitting_) return;
  Vec2 p = transform().Position();
  if (count_ > 0 && Vec2::Distance(p, At(0).position) < minVertexDistance_) return;
  head_ = (head_ + 1) % static_cast<int>(points_.size());
  points_[static_cast<size_t>(head_)] = {p, now};
  // Once the ring is full, the new head has replaced the oldest point and the count stays as it
  // is.
  if (count_ < static_cast<int>(points_.size())) ++count_;
}

void TrailRenderer::Draw(Painter& painter, const Camera& camera) {
  if (time_ <= 0.0f) return;
  double now = engine().time.GameTime();
  float ppu = camera.TargetPixelsPerUnit();

  // The polyline newest first: the object itself while emitting, then the recorded points.
  int n = 0;
  auto add = [&](Vec2 world, double t) {
    line_[static_cast<size_t>(n)] = camera.WorldToTargetPoint(world);
    ages_[static_cast<size_t>(n)] = Clamp01(static_cast<float>((now - t) / time_));
    ++n;
  };
  if (emitting_) add(transform().Position(), now);
  for (int i = 0; i < count_; ++i) {
    const Point& p = At(i);
    // Points get older along this loop, so the first expired one ends it.
    if (now - p.time > time_) break;
    add(p.position, p.time);
  }
  if (n < 2) return;

  Vec2 prevNormal{0, 1};
  auto normalAt = [&](int i) {
    // An inner point takes its direction from both neighbours, an end point from its single one.
    Vec2 d = (line_[static_cast<size_t>(i > 0 ? i - 1 : i)] -
              line_[static_cast<size_t>(i + 1 < n ? i + 1 : i)])
                 .Normalized();
    // A normalized direction has squared length 1. Points that coincide give no usable direction,
    // and the previous normal is used again.
    if (d.SqrLength() > 0.5f) prevNormal = {-d.y, d.x};
    return prevNormal;
  };
  int segments = n - 1;
  Vec2 n0 = normalAt(0);
  for (int i = 0; i < segments; ++i) {
    Vec2 n1 = normalAt(i + 1);
    float t0 = ages_[static_cast<size_t>(i)], t1 = ages_[static_cast<size_t>(i + 1)];
    float w0 = Lerp(startWidth_, endWidth_, t0) * ppu * 0.5f;
    float w1 = Lerp(startWidth_, endWidth_, t1) * ppu * 0.5f;
    Color c0 = Color::Lerp(startColor_, endColor_, t0),
          c1 = Color::Lerp(startColor_, endColor_, t1);
    Vec2 p0 = line_[static_cast<size_t>(i)], p1 = line_[static_cast<size_t>(i + 1)];
    Vec2 a = p0 + n0 * w0, b = p0 - n0 * w0, c = p1 + n1 * w1, d = p1 - n1 * w1;
    size_t o = static_cast<size_t>(i) * 6;
    positions_[o] = a, positions_[o + 1] = b, positions_[o + 2] = c;
    positions_[o + 3] = c, positions_[o + 4] = b, positions_[o + 5] = d;
    colors_[o] = c0, colors_[o + 1] = c0, colors_[o + 2] = c1;
    colors_[o + 3] = c1, colors_[o + 4] = c0, colors_[o + 5] = c1;
    // Adjoining segments share the normal at their joint, so their edges meet without a gap.
    n0 = n1;
  }
  painter.DrawTriangles(positions_.data(), colors_.data(), segments * 6);
}

}  // namespace engine
