/*
 * Turns signed distance functions, negative inside a shape and positive outside, into RGBA images
 * with a grey level and soft edges. Draw visits each pixel centre in a y-up space where the
 * shorter side of the image runs from -1 to 1, asks the function for the distance, scales it to
 * texels and makes alpha of it. Union and Cut merge two distances before that step, and
 * DrawOutlined feeds Draw a grown shape with a darker rim.
 */
#include "engine/render/SpriteShapes.h"

#include <algorithm>
#include <cmath>

namespace engine::shapes {

float Circle(Vec2 p, Vec2 c, float r) {
  return Vec2::Distance(p, c) - r;
}

// The radius is taken off the half size and given back at the end, so rounding keeps the outer
// extent: with half 1, radius 0.2 and p 1 to the right of c, q.x is 0.2 and the result is 0.2 -
// 0.2 = 0.
float Box(Vec2 p, Vec2 c, Vec2 half, float radius) {
  Vec2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
  Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(Vec2 p, Vec2 a, Vec2 b, float radius) {
  Vec2 pa = p - a, ba = b - a;
  float h = Clamp01(Vec2::Dot(pa, ba) / std::max(Vec2::Dot(ba, ba), 1e-12f));
  return (pa - ba * h).Length() - radius;
}

// Keeps the smallest squared distance to an edge and flips the sign at each edge crossed, so
// either winding works. Needs n >= 1 and neighbouring vertices that differ, as each edge's squared
// length is a divisor.
float PolygonOf(Vec2 p, const Vec2* v, int n) {
  float d = Vec2::Dot(p - v[0], p - v[0]);
  float sign = 1.0f;
  for (int i = 0, j = n - 1; i < n; j = i, ++i) {
    Vec2 e = v[j] - v[i], w = p - v[i];
    Vec2 b = w - e * Clamp01(Vec2::Dot(w, e) / Vec2::Dot(e, e));
    d = std::min(d, Vec2::Dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(d);
}

float Polygon(Vec2 p, std::initializer_list<Vec2> points) {
  return PolygonOf(p, points.begin(), static_cast<int>(points.size()));
}

float Arc(Vec2 p, Vec2 c, float r, float from, float to, float half) {
  Vec2 d = p - c;
  float a = std::atan2(d.y, d.x) * kRad2Deg;
  // The 720 keeps the fmod argument positive: a = -170 and from = 90 give 460, hence 100 degrees
  // past the start.
  float rel = std::fmod(a - from + 720.0f, 360.0f);
  if (rel <= to - from) return std::fabs(d.Length() - r) - half;
  Vec2 e0 = c + Vec2{std::cos(from * kDeg2Rad), std::sin(from * kDeg2Rad)} * r;
  Vec2 e1 = c + Vec2{std::cos(to * kDeg2Rad), std::sin(to * kDeg2Rad)} * r;
  return std::min(Vec2::Distance(p, e0), Vec2::Distance(p, e1)) - half;
}

float Star(Vec2 p, int points, float outer, float inner) {
  // Distance to the star polygon, built on the fly (at most 16 points).
  Vec2 v[32];
  int n = std::min(points, 16) * 2;
  for (int i = 0; i < n; ++i) {
    float a = (90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(n / 2)) * kDeg2Rad;
    float r = i % 2 == 0 ? outer : inner;
    v[i] = {std::cos(a) * r, std::sin(a) * r};
  }
  return PolygonOf(p, v, n);
}

float Union(float a, float b) {
  return std::min(a, b);
}
float Cut(float a, float b) {
  return std::max(a, -b);
}

float Coverage(float distanceTexels) {
  return Clamp01(0.5f - distanceTexels);
}

AtlasPage Draw(int w, int h, const Sdf& sdf, const Shade& shade) {
  AtlasPage img{w, h, std::vector<std::uint8_t>(static_cast<size_t>(w) * h * 4)};
  float halfSide = static_cast<float>(std::min(w, h)) * 0.5f;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Vec2 p{(static_cast<float>(x) + 0.5f - w * 0.5f) / halfSide,
             (h * 0.5f - static_cast<float>(y) - 0.5f) / halfSide};
      float a = Coverage(sdf(p) * halfSide);
      float b = shade ? Clamp01(shade(p, a)) : 1.0f;
      std::uint8_t* o = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
      o[0] = o[1] = o[2] = static_cast<std::uint8_t>(b * 255.0f + 0.5f);
      o[3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
    }
  }
  return img;
}

AtlasPage DrawOutlined(int w, int h, const Sdf& sdf, float outline, float dark) {
  float halfSide = static_cast<float>(std::min(w, h)) * 0.5f;
  return Draw(
      w, h, [&](Vec2 p) { return sdf(p) - outline; },
      [&](Vec2 p, float outer) {
        float inner = Coverage(sdf(p) * halfSide);
        // Inside the original shape the ratio is 1 (full brightness), in the added rim it falls to
        // 0 (dark).
        return outer > 0.0f ? Lerp(dark, 1.0f, std::min(inner / outer, 1.0f)) : 1.0f;
      });
}

}  // namespace engine::shapes
