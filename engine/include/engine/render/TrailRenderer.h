#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"

namespace engine {

// A fading ribbon behind a moving object. Points are recorded in world space after each
// LateUpdate while emitting and expire `Time` seconds of game time later. The newest end has
// the start width and colour, the oldest the end ones. Fixed capacity: no allocation per frame.
class TrailRenderer : public Drawable {
 public:
  explicit TrailRenderer(int capacity = 96);

  float Time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds > 0.0f ? seconds : 0.0f; }
  float StartWidth() const { return startWidth_; }
  void SetStartWidth(float width) { startWidth_ = width; }
  float EndWidth() const { return endWidth_; }
  void SetEndWidth(float width) { endWidth_ = width; }
  Color StartColor() const { return startColor_; }
  void SetStartColor(Color color) { startColor_ = color; }
  Color EndColor() const { return endColor_; }
  void SetEndColor(Color color) { endColor_ = color; }
  bool Emitting() const { return emitting_; }
  void SetEmitting(bool emitting) { emitting_ = emitting; }
  // A new point is added once the object has moved this far from the last one.
  float MinVertexDistance() const { return minVertexDistance_; }
  void SetMinVertexDistance(float distance) { minVertexDistance_ = distance; }

  // Drops every point (teleports, reuse from a pool).
  void Clear();
  int PointCount() const { return count_; }
  Vec2 PointPosition(int newestFirst) const;

  void OnEnable() override;
  void LateUpdate() override;
  void Draw(Painter& painter, const Camera& camera) override;

 private:
  struct Point {
    Vec2 position;
    double time = 0.0;
  };
  const Point& At(int newestFirst) const;
  void Expire(double now);

  std::vector<Point> points_;  // ring buffer
  int head_ = 0;               // index of the newest point
  int count_ = 0;
  // Drawing scratch, sized once: the polyline in target pixels with ages, then the triangles.
  std::vector<Vec2> line_;
  std::vector<float> ages_;
  std::vector<Vec2> positions_;
  std::vector<Color> colors_;
  float time_ = 0.25f;
  float startWidth_ = 0.1f;
  float endWidth_ = 0.0f;
  Color startColor_ = Color::White();
  Color endColor_ = Color::White().WithAlpha(0.0f);
  float minVertexDistance_ = 0.02f;
  bool emitting_ = true;
};

}  // namespace engine
