#pragma once

// Exact geometry of a moving circle against convex outlines: where a circle travelling along a
// line first touches a polygon or a disc, and how far a point is from them. Plain math on the
// engine's vectors, so the swept ball step, the aim line and anything that predicts a shot can
// share one answer.

#include "engine/core/Math.h"

namespace engine::swept {

struct SweepHit {
  bool hit = false;
  float t = 0.0f;  // distance travelled along the direction to the touch
  Vec2 normal;     // the outline's outward normal at the touch
  Vec2 point;      // the touch on the outline
};

// A circle of `radius` moving from `p` along the unit `dir` over `reach` against a convex
// polygon (`count` vertices counter-clockwise with their edges' outward normals). Only an
// entry from outside counts: a circle that starts touching or overlapping reports nothing.
SweepHit CastPolygon(Vec2 p, Vec2 dir, float reach, float radius, const Vec2* vertices,
                     const Vec2* normals, int count);
// The same against a disc.
SweepHit CastDisc(Vec2 p, Vec2 dir, float reach, float radius, Vec2 centre, float discRadius);
// The same against a box of half size `half` turned by `degrees` about its centre.
SweepHit CastBox(Vec2 p, Vec2 dir, float reach, float radius, Vec2 centre, Vec2 half,
                 float degrees);

struct Closest {
  float distance = 0.0f;  // from the outline, negative inside
  Vec2 normal;            // outward, towards the point (or out through the nearest edge)
  Vec2 point;             // on the outline
};
Closest PolygonDistance(Vec2 x, const Vec2* vertices, const Vec2* normals, int count);
Closest DiscDistance(Vec2 x, Vec2 centre, float discRadius);

}  // namespace engine::swept
