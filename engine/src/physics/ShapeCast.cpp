#include "engine/physics/ShapeCast.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Box2DGlue.h"

namespace engine {

using box2d_glue::FromB2;
using box2d_glue::ToB2;

namespace {

// Box2D pads polygons with a skin; the real outline is the polygon itself.
float Skin(const b2Shape& s) {
  return s.GetType() == b2Shape::e_polygon ? s.m_radius : 0.0f;
}
// The part of the shape's radius that is real surface (a circle's radius, no polygon skin).
float SolidRadius(const b2Shape& s) {
  return s.GetType() == b2Shape::e_circle ? s.m_radius : 0.0f;
}

// Distance between the cores of a fixture's shape and a circle centre, with closest points.
b2DistanceOutput CoreDistance(const b2DistanceProxy& proxy, const b2Transform& xf, Vec2 centre) {
  b2CircleShape point;
  point.m_radius = 0.0f;
  b2DistanceInput in;
  in.proxyA = proxy;
  in.proxyB.Set(&point, 0);
  in.transformA = xf;
  in.transformB.Set(ToB2(centre), 0.0f);
  in.useRadii = false;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  return out;
}

}  // namespace

float TrueSeparation(const b2Shape& a, const b2Transform& xa, const b2Shape& b,
                     const b2Transform& xb) {
  b2Manifold m;
  m.pointCount = 0;
  bool aPoly = a.GetType() == b2Shape::e_polygon;
  bool bPoly = b.GetType() == b2Shape::e_polygon;
  // Each shape is cast to its own type only: a cast to the other one is undefined.
  auto polygon = [](const b2Shape& s) { return static_cast<const b2PolygonShape*>(&s); };
  auto circle = [](const b2Shape& s) { return static_cast<const b2CircleShape*>(&s); };
  bool flipped = false;
  if (aPoly && bPoly) {
    b2CollidePolygons(&m, polygon(a), xa, polygon(b), xb);
  } else if (aPoly) {
    b2CollidePolygonAndCircle(&m, polygon(a), xa, circle(b), xb);
  } else if (bPoly) {
    b2CollidePolygonAndCircle(&m, polygon(b), xb, circle(a), xa);
    flipped = true;
  } else {
    b2CollideCircles(&m, circle(a), xa, circle(b), xb);
  }
  if (m.pointCount == 0) return 1.0f;
  b2WorldManifold wm;
  if (flipped)
    wm.Initialize(&m, xb, b.m_radius, xa, a.m_radius);
  else
    wm.Initialize(&m, xa, a.m_radius, xb, b.m_radius);
  float sep = wm.separations[0];
  for (int i = 1; i < m.pointCount; ++i)
    sep = std::min(sep, wm.separations[i]);
  return sep + Skin(a) + Skin(b);
}

// b2ShapeCast finds the contact up to Box2D's skin and slop; a few steps along the true gap
// then put the circle on the real outline.
CircleCastResult CastCircle(const b2Fixture& f, Vec2 origin, float radius, Vec2 dir, float dist,
                            bool startsNear) {
  CircleCastResult r;
  const b2Shape& shape = *f.GetShape();
  const b2Transform& xf = f.GetBody()->GetTransform();
  float rA = SolidRadius(shape);
  b2DistanceProxy proxy;
  proxy.Set(&shape, 0);

  float sep0 = 1.0f;
  if (startsNear) sep0 = CoreDistance(proxy, xf, origin).distance - rA - radius;
  if (sep0 <= 0.0f) {
    // Starts inside: a hit at the origin, facing back along the cast.
    r.hit = true;
    r.distance = 0.0f;
    r.normal = -dir;
    r.point = origin;
    return r;
  }

  b2CircleShape circle;
  circle.m_radius = radius;
  b2ShapeCastInput in;
  in.proxyA = proxy;
  in.proxyB.Set(&circle, 0);
  in.transformA = xf;
  in.transformB.Set(ToB2(origin), 0.0f);
  in.translationB = ToB2(dir * dist);
  b2ShapeCastOutput out;
  float t;
  Vec2 castNormal = -dir;
  if (b2ShapeCast(&out, &in)) {
    t = out.lambda * dist;
    castNormal = FromB2(out.normal);
  } else if (sep0 < 2.0f * b2_polygonRadius) {
    t = 0.0f;  // within Box2D's skin at the start, which it calls an overlap
  } else {
    return r;
  }

  Vec2 normal = castNormal;
  Vec2 surface;
  float sep = 0.0f;
  for (int k = 0; k < 4; ++k) {
    b2DistanceOutput d = CoreDistance(proxy, xf, origin + dir * t);
    Vec2 pa = FromB2(d.pointA), pb = FromB2(d.pointB);
    if (d.distance > 1e-6f) normal = (pb - pa) / d.distance;
    surface = pa + normal * rA;
    sep = d.distance - rA - radius;
    float approach = -Vec2::Dot(dir, normal);
    if (std::fabs(sep) < 1e-6f || approach < 1e-4f) break;
    t += sep / approach;
    if (t < 0.0f) t = 0.0f;
  }
  // Grazing past within the skin never touches the real outline.
  if (sep > 1e-3f || t > dist) return r;
  r.hit = true;
  r.distance = t;
  r.normal = normal;
  r.point = surface;
  return r;
}

}  // namespace engine
