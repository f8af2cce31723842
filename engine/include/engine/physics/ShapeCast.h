#pragma once

// Exact geometry against Box2D shapes. Box2D pads polygons with a skin and its casts stop
// within a slop of it; aim lines and trigger overlaps have to use the real outlines instead.

#include "engine/core/Math.h"

class b2Fixture;
class b2Shape;
struct b2Transform;

namespace engine {

struct CircleCastResult {
  bool hit = false;
  float distance = 0.0f;
  Vec2 point;
  Vec2 normal;
};

// Circle of `radius` cast from `origin` along the unit `dir` over `dist` against one fixture.
// `startsNear`: the origin lies within the fixture's bounds grown by the radius, so the
// circle may start overlapping it (a hit at distance 0, facing back along the cast).
CircleCastResult CastCircle(const b2Fixture& f, Vec2 origin, float radius, Vec2 dir, float dist,
                            bool startsNear);

// Signed gap between the real outlines of two shapes (negative when they overlap), or a
// positive value when they are clearly apart.
float TrueSeparation(const b2Shape& a, const b2Transform& xa, const b2Shape& b,
                     const b2Transform& xb);

}  // namespace engine
