/*
 * Small value types for 2D points, colours and rectangles, with the scalar helpers that go with
 * them. Everything is computed from the arguments and no state is kept, so the functions can be
 * called in any order. Angles go in and out in degrees and become radians only around the
 * trigonometric calls. With y pointing up, as in the rectangle, positive angles turn
 * counterclockwise.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float xv, float yv) : x(xv), y(yv) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrLength() const { return x * x + y * y; }
  // A zero vector stays zero instead of turning into NaNs.
  Vec2 Normalized() const {
    float len = Length();
    // Lengths up to 1e-12 also give zero, so the result is either about unit length or exactly
    // zero.
    return len > 1e-12f ? Vec2{x / len, y / len} : Vec2{};
  }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  // Positive when `b` lies counterclockwise of `a`: (1,0) and (0,1) give 1, swapped they give -1.
  static constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  // Mirror of `v` against a surface with unit normal `n`.
  static constexpr Vec2 Reflect(Vec2 v, Vec2 n) { return v - n * (2.0f * Dot(v, n)); }
  // Signed angle in degrees from `from` to `to`.
  static float SignedAngle(Vec2 from, Vec2 to) {
    // Both arguments scale with the two lengths, so neither vector has to be normalized. From
    // (1,0) to (0,-1) the cross is -1 and the dot 0, giving -90.
    return std::atan2(Cross(from, to), Dot(from, to)) * kRad2Deg;
  }
  Vec2 Rotated(float degrees) const {
    float r = degrees * kDeg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {x * c - y * s, x * s + y * c};
  }
};

constexpr Vec2 operator*(float s, Vec2 v) {
  return v * s;
}

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr bool operator==(const Color&) const = default;
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // `t` is not clamped: values outside 0 to 1 extrapolate and can push channels out of range.
  static constexpr Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  // 0xRRGGBB with an optional alpha.
  static constexpr Color Hex(unsigned rgb, float alpha = 1.0f) {
    // 0xFF8000 gives 1, 128/255 and 0. Bits above the lowest 24 are ignored, so alpha cannot be
    // packed into `rgb`.
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
            alpha};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Rect {
  float x = 0.0f;  // left
  float y = 0.0f;  // bottom
  float width = 0.0f;
  float height = 0.0f;

  constexpr bool operator==(const Rect&) const = default;
  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool Contains(Vec2 p) const {
    // All four edges count as inside, so a point on an edge shared by two rectangles is in both.
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
};

inline float Clamp(float v, float lo, float hi) {
  // The upper bound is applied last and wins if the bounds are swapped: Clamp(5, 8, 3) gives 3.
  return std::min(std::max(v, lo), hi);
}
inline float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
inline float MoveTowards(float current, float target, float maxDelta) {
  // Landing exactly on the target prevents overshoot: 9.5 towards 10 by 1 gives 10. A negative
  // `maxDelta` moves away from the target.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace engine
