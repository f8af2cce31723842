/*
 * Turns an outline of points into Box2D polygon shapes. BuildShapes offsets, scales and clamps the
 * points, welds near duplicates and puts them in counter-clockwise order; a small convex outline
 * then goes to the sink whole, anything else is cut into triangles. An outline with hardly any
 * area, or one that yields no usable triangle, becomes a tiny box, so the sink gets at least one
 * shape.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/physics/ShapeLimits.h"

namespace engine {

namespace {

// Points closer than this are one point to Box2D (it welds below half a linear slop).
constexpr float kWeldDistance = 2.0f * b2_linearSlop;
constexpr float kMinArea = 1e-6f;

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
  return Vec2::Cross(a - o, b - o);
}

float SignedArea(const std::vector<Vec2>& pts) {
  float a = 0.0f;
  for (size_t i = 0; i < pts.size(); ++i)
    a += Vec2::Cross(pts[i], pts[(i + 1) % pts.size()]);
  return a * 0.5f;
}

// Zero turns pass, so points in a straight line along an edge do not make an outline concave.
bool IsConvex(const std::vector<Vec2>& ccw) {
  size_t n = ccw.size();
  for (size_t i = 0; i < n; ++i)
    if (Cross(ccw[i], ccw[(i + 1) % n], ccw[(i + 2) % n]) < 0.0f) return false;
  return true;
}

bool PointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

bool GoodTriangle(Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, c) * 0.5f > kMinArea && Vec2::Distance(a, b) > kWeldDistance &&
         Vec2::Distance(b, c) > kWeldDistance && Vec2::Distance(c, a) > kWeldDistance;
}

// The caller keeps `count` within b2_maxPolygonVertices, the size of the buffer.
void AddPolygon(const Vec2* pts, int count, Collider2D::ShapeSink& sink) {
  b2Vec2 v[b2_maxPolygonVertices];
  for (int i = 0; i < count; ++i)
    v[i].Set(pts[i].x, pts[i].y);
  b2PolygonShape shape;
  shape.Set(v, count);
  sink.Add(shape);
}

void AddTinyBox(Vec2 centre, Collider2D::ShapeSink& sink) {
  b2PolygonShape shape;
  shape.SetAsBox(shape_limits::kMinExtent, shape_limits::kMinExtent, {centre.x, centre.y}, 0.0f);
  sink.Add(shape);
}

}  // namespace

PolygonCollider2D::PolygonCollider2D()
    : points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  Rebuild();
}

void PolygonCollider2D::BuildShapes(Vec2 scale, ShapeSink& sink) const {
  using shape_limits::ClampCoordinate;
  std::vector<Vec2> pts;
  pts.reserve(points_.size());
  Vec2 sum;
  for (Vec2 p : points_) {
    Vec2 q{ClampCoordinate((p.x + Offset().x) * scale.x),
           ClampCoordinate((p.y + Offset().y) * scale.y)};
    // Welded points still count here, since the sum is divided by the full points_.size() below.
    sum += q;
    if (!pts.empty() && Vec2::Distance(pts.back(), q) <= kWeldDistance) continue;
    pts.push_back(q);
  }
  // The outline closes on itself, so the last point can repeat the first.
  while (pts.size() > 1 && Vec2::Distance(pts.front(), pts.back()) <= kWeldDistance)
    pts.pop_back();
  Vec2 centre = points_.empty() ? Vec2{} : sum / static_cast<float>(points_.size());
  float area = pts.size() >= 3 ? SignedArea(pts) : 0.0f;
  if (std::fabs(area) <= kMinArea) {
    AddTinyBox(centre, sink);
    return;
  }
  // A mirroring scale flips the winding: with (-1, 1) the default square's area of 1 becomes -1.
  // The tests below expect counter-clockwise points.
  if (area < 0.0f) std::reverse(pts.begin(), pts.end());

  if (pts.size() <= static_cast<size_t>(b2_maxPolygonVertices) && IsConvex(pts)) {
    AddPolygon(pts.data(), static_cast<int>(pts.size()), sink);
    return;
  }

  // Ear clipping: concave or large outlines become triangles.
  int added = 0;
  std::vector<Vec2> ring = pts;
  while (ring.size() > 3) {
    size_t n = ring.size();
    bool clipped = false;
    for (size_t i = 0; i < n; ++i) {
      Vec2 a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
      if (Cross(a, b, c) <= 0.0f) continue;  // reflex corner
      bool empty = true;
      for (size_t j = 0; j < n && empty; ++j) {
        if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
        if (PointInTriangle(ring[j], a, b, c)) empty = false;
      }
      if (!empty) continue;
      if (GoodTriangle(a, b, c)) {
        Vec2 tri[3] = {a, b, c};
        AddPolygon(tri, 3, sink);
        ++added;
      }
      // Cut off even when too thin to add, so the ring shrinks with each clip and the loop ends.
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // self-intersecting outline: keep what was made
  }
  if (ring.size() == 3 && GoodTriangle(ring[0], ring[1], ring[2])) {
    AddPolygon(ring.data(), 3, sink);
    ++added;
  }
  if (added == 0) AddTinyBox(centre, sink);
}

}  // namespace engine
