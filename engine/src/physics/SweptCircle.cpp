/*
 * Sweeps a circle along a line against discs, convex polygons and boxes, and measures the distance
 * from a point to discs and polygons. The casts grow the target by the circle's radius and follow
 * the centre as a point, which turns each test into a ray against faces or discs. Directions must
 * have unit length, because the returned t is a distance compared with `reach`. Polygons come as
 * corners in order, with n[i] the outward normal of the edge that starts at v[i].
 */
#include "engine/physics/SweptCircle.h"

#include <cmath>
#include <limits>

namespace engine::swept {

namespace {

// First entry of a point moving along `dir` into the disc (centre, r); none from inside.
bool PointIntoDisc(Vec2 p, Vec2 dir, float reach, Vec2 centre, float r, float& t) {
  Vec2 f = p - centre;
  // With unit `dir` the distance solves t*t + 2*b*t + c = 0, and the smaller root is the entry.
  // From (-3, 0) along x into the unit disc at the origin: b = -3, c = 8, disc = 1, t = 2.
  float b = Vec2::Dot(f, dir);
  float c = f.SqrLength() - r * r;
  if (c <= 0.0f || b >= 0.0f) return false;  // inside, or heading away
  float disc = b * b - c;
  if (disc < 0.0f) return false;
  t = -b - std::sqrt(disc);
  if (t < 0.0f) t = 0.0f;
  return t <= reach;
}

}  // namespace

SweepHit CastPolygon(Vec2 p, Vec2 dir, float reach, float radius, const Vec2* v, const Vec2* n,
                     int count) {
  SweepHit best;
  // The polygon grown by the radius is convex, so a ray enters it once: through a grown edge,
  // or else through one of the rounded corners.
  for (int i = 0; i < count; ++i) {
    float approach = -Vec2::Dot(n[i], dir);
    if (approach <= 0.0f) continue;
    float gap = Vec2::Dot(n[i], p - v[i]) - radius;
    if (gap < 0.0f) continue;  // behind this face: it cannot be the way in
    float t = gap / approach;
    if (t > reach) continue;
    Vec2 centre = p + dir * t;
    Vec2 a = v[i], b = v[i + 1 < count ? i + 1 : 0];
    Vec2 edge = b - a;
    float along = Vec2::Dot(centre - a, edge);
    // Meets the face's line beyond the ends of the edge; a corner may still be hit below.
    if (along < 0.0f || along > edge.SqrLength()) continue;
    best.hit = true;
    best.t = t;
    best.normal = n[i];
    best.point = centre - n[i] * radius;
    return best;
  }
  // Corner discs can overlap, so the nearest entry is kept, starting from infinity.
  best.t = std::numeric_limits<float>::infinity();
  for (int i = 0; i < count; ++i) {
    float t;
    if (!PointIntoDisc(p, dir, reach, v[i], radius, t) || t >= best.t) continue;
    best.hit = true;
    best.t = t;
    Vec2 centre = p + dir * t;
    best.normal = (centre - v[i]).Normalized();
    best.point = v[i];
  }
  if (!best.hit) best.t = 0.0f;
  return best;
}

SweepHit CastDisc(Vec2 p, Vec2 dir, float reach, float radius, Vec2 centre, float discRadius) {
  SweepHit hit;
  float t;
  if (!PointIntoDisc(p, dir, reach, centre, radius + discRadius, t)) return hit;
  hit.hit = true;
  hit.t = t;
  Vec2 at = p + dir * t;
  hit.normal = (at - centre).Normalized();
  hit.point = centre + hit.normal * discRadius;
  return hit;
}

SweepHit CastBox(Vec2 p, Vec2 dir, float reach, float radius, Vec2 centre, Vec2 half,
                 float degrees) {
  const float a = degrees * kDeg2Rad;
  const float c = std::cos(a), s = std::sin(a);
  auto turn = [c, s](Vec2 q) { return Vec2{q.x * c - q.y * s, q.x * s + q.y * c}; };
  const Vec2 v[4] = {centre + turn({-half.x, -half.y}), centre + turn({half.x, -half.y}),
                     centre + turn({half.x, half.y}), centre + turn({-half.x, half.y})};
  // Same order as the edges: n[0] faces out of the bottom edge from v[0] to v[1].
  const Vec2 n[4] = {turn({0.0f, -1.0f}), turn({1.0f, 0.0f}), turn({0.0f, 1.0f}),
                     turn({-1.0f, 0.0f})};
  return CastPolygon(p, dir, reach, radius, v, n, 4);
}

Closest PolygonDistance(Vec2 x, const Vec2* v, const Vec2* n, int count) {
  Closest out;
  int face = 0;
  float sep = -std::numeric_limits<float>::infinity();
  for (int i = 0; i < count; ++i) {
    float s = Vec2::Dot(n[i], x - v[i]);
    if (s > sep) {
      sep = s;
      face = i;
    }
  }
  if (sep <= 0.0f) {
    // Inside: out through the nearest face.
    out.distance = sep;
    out.normal = n[face];
    // `sep` is negative or zero here, so this moves out to the face.
    out.point = x - n[face] * sep;
    return out;
  }
  float bestSq = std::numeric_limits<float>::infinity();
  for (int i = 0; i < count; ++i) {
    Vec2 a = v[i], b = v[i + 1 < count ? i + 1 : 0];
    Vec2 edge = b - a;
    float len2 = edge.SqrLength();
    float k = len2 > 0.0f ? Vec2::Dot(x - a, edge) / len2 : 0.0f;
    k = k < 0.0f ? 0.0f : (k > 1.0f ? 1.0f : k);
    Vec2 q = a + edge * k;
    float d2 = (x - q).SqrLength();
    if (d2 < bestSq) {
      bestSq = d2;
      out.point = q;
    }
  }
  out.distance = std::sqrt(bestSq);
  // This close to the outline the difference is mostly rounding, so the face's normal stands in.
  out.normal = out.distance > 1e-9f ? (x - out.point) / out.distance : n[face];
  return out;
}

Closest DiscDistance(Vec2 x, Vec2 centre, float discRadius) {
  Closest out;
  Vec2 f = x - centre;
  float len = f.Length();
  // The centre has no nearest direction, so up is picked to keep the normal at unit length.
  out.normal = len > 1e-9f ? f / len : Vec2{0.0f, 1.0f};
  out.distance = len - discRadius;
  out.point = centre + out.normal * discRadius;
  return out;
}

}  // namespace engine::swept
