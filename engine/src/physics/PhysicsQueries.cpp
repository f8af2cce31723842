// Queries of the world between steps: the aim line's circle cast, rays, and the collider under
// a pointer. They reuse the world's scratch lists, so a warmed-up query allocates nothing.

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "engine/physics/Box2DGlue.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeCast.h"
#include "engine/physics/ShapeLimits.h"
#include "engine/physics/SweptCircle.h"
#include "engine/physics/SweptMotion.h"
#include "engine/scene/GameObject.h"

namespace engine {

using box2d_glue::ColliderOf;
using box2d_glue::FromB2;
using box2d_glue::Gather;
using box2d_glue::ToB2;

namespace {

// Casts longer than this are cut: the field is a few units across.
constexpr float kMaxCastDistance = 1.0e4f;

// The unit direction and the distance of a cast, cut to the longest; none for a cast that
// goes nowhere.
struct CastPath {
  Vec2 dir;
  float distance;
};
// A NaN distance fails the negated comparison and is refused, while an infinite one passes and is
// cut to kMaxCastDistance. Callers can therefore divide by the returned distance.
std::optional<CastPath> PathOf(Vec2 origin, Vec2 direction, float distance) {
  Vec2 dir = direction.Normalized();
  if (dir == Vec2{} || !(distance > 0.0f) || !std::isfinite(origin.x) || !std::isfinite(origin.y))
    return std::nullopt;
  return CastPath{dir, std::min(distance, kMaxCastDistance)};
}

// The layer is wrapped to 0 to 31 to keep the shift defined; a mask of 4 admits layer 2.
bool InMask(const Collider2D& c, std::uint32_t mask) {
  return (mask >> (static_cast<unsigned>(c.gameObject().Layer()) & 31u)) & 1u;
}

// Calls visit(collider, centre, radius) for the circle of each simulated swept body in the
// mask: they are not in Box2D's broad phase, so every query looks at them here.
template <typename Visit>
void ForEachSweptCircle(SweptMotion& swept, std::uint32_t layerMask, Visit visit) {
  for (Rigidbody2D* rb : swept.Bodies()) {
    if (!rb->Simulated()) continue;
    Collider2D* c = nullptr;
    Vec2 centre;
    float radius = 0.0f;
    // The collider is dereferenced only after CircleOf has succeeded, because it is still null
    // before that.
    if (!SweptMotion::CircleOf(*rb, c, centre, radius) || !InMask(*c, layerMask)) continue;
    visit(c, centre, radius);
  }
}

// Calls visit with each enabled collider in the mask that holds the point, once per fixture of
// it that does. Gathers into the world's scratch list, so it allocates nothing once warmed up.
template <typename Visit>
void ForEachColliderAt(b2World& world, std::vector<b2Fixture*>& scratch, Vec2 point,
                       std::uint32_t layerMask, Visit visit) {
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;
  b2AABB box;
  // This small box only picks candidates from the broad phase; TestPoint below decides.
  box.lowerBound.Set(point.x - 1e-4f, point.y - 1e-4f);
  box.upperBound.Set(point.x + 1e-4f, point.y + 1e-4f);
  // The scratch list is shared between queries, so visit must not start another one that refills
  // it while the loop below is walking it.
  scratch.clear();
  Gather gather(scratch);
  world.QueryAABB(&gather, box);
  for (b2Fixture* f : scratch) {
    Collider2D* c = ColliderOf(f);
    if (!c || !InMask(*c, layerMask) || !f->GetBody()->IsEnabled()) continue;
    if (!f->TestPoint(ToB2(point))) continue;
    visit(c);
  }
}

}  // namespace

// Finds the first collider a moving disc meets. A box around the whole path gathers fixtures and a
// slab test drops those off the path. Swept circles are then tried, which sets a first best
// distance, and the exact casts follow in order of entry. At equal distance the earlier find
// stays, so a swept circle wins a tie against a fixture.
RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                   std::uint32_t layerMask) {
  RaycastHit2D best;
  std::optional<CastPath> path = PathOf(origin, direction, distance);
  if (!path) return best;
  Vec2 dir = path->dir;
  // From here on distance is the cut one, so the fraction refers to the path really cast and not
  // to the caller's argument.
  distance = path->distance;
  radius = shape_limits::ClampExtent(radius);
  Vec2 end = origin + dir * distance;
  b2AABB box;
  box.lowerBound.Set(std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius);
  box.upperBound.Set(std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius);
  queryScratch_.clear();
  Gather gather(queryScratch_);
  world_->QueryAABB(&gather, box);
  // Cheap slab test of the centre's path against each bounding box grown by the radius;
  // the exact casts then run nearest first and stop behind the best hit.
  castScratch_.clear();
  for (b2Fixture* f : queryScratch_) {
    Collider2D* c = ColliderOf(f);
    if (!c || !InMask(*c, layerMask) || !f->GetBody()->IsEnabled()) continue;
    // Box2D's broad-phase box is larger than the shape, so a near miss may pass this test and is
    // left for the exact cast to reject.
    const b2AABB& fat = f->GetAABB(0);
    // These bracket the stretch of path inside the grown box. From (0, 0) along (1, 0) over 10
    // with radius 0.5, a box spanning x 3 to 5 and y -1 to 1 grows to x 2.5 to 5.5, which gives
    // tmin 2.5 and tmax 5.5. On the y axis only the check that 0 lies within -1.5 to 1.5 remains.
    float tmin = 0.0f, tmax = distance;
    bool miss = false;
    for (int axis = 0; axis < 2 && !miss; ++axis) {
      float o = axis == 0 ? origin.x : origin.y;
      float d = axis == 0 ? dir.x : dir.y;
      float lo = (axis == 0 ? fat.lowerBound.x : fat.lowerBound.y) - radius;
      float hi = (axis == 0 ? fat.upperBound.x : fat.upperBound.y) + radius;
      // A path parallel to this axis does not cross its sides, and dividing by d would blow up, so
      // lying inside or outside the slab decides.
      if (std::fabs(d) < 1e-9f) {
        miss = o < lo || o > hi;
        continue;
      }
      float t1 = (lo - o) / d, t2 = (hi - o) / d;
      // Moving in the negative direction meets the upper side first.
      if (t1 > t2) std::swap(t1, t2);
      tmin = std::max(tmin, t1);
      tmax = std::min(tmax, t2);
      miss = tmin > tmax;
    }
    if (!miss) castScratch_.emplace_back(tmin, f);
  }
  std::sort(castScratch_.begin(), castScratch_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // Starting at the full distance lets a hit at the very end count. The tie tests also ask for
  // best, so such a hit is not dropped while nothing has been found.
  float bestDistance = distance;
  ForEachSweptCircle(*swept_, layerMask, [&](Collider2D* c, Vec2 centre, float r) {
    float at;
    Vec2 point, normal;
    // Discs that overlap at the start have no moment of first touch, so the hit is at distance 0
    // with the normal against the motion. Two radii of 0.5 with centres 0.8 apart overlap, as 0.64
    // is below 1.
    if ((origin - centre).SqrLength() < (radius + r) * (radius + r)) {
      at = 0.0f;
      normal = -dir;
      point = origin;
    } else {
      swept::SweepHit h = swept::CastDisc(origin, dir, distance, radius, centre, r);
      if (!h.hit) return;
      at = h.t;
      normal = h.normal;
      point = h.point;
    }
    if (at > bestDistance || (best && at == bestDistance)) return;
    bestDistance = at;
    best.collider = c;
    best.rigidbody = c->attached_;
    best.point = point;
    best.normal = normal;
    best.distance = at;
    best.fraction = at / distance;
    best.centroid = origin + dir * at;
  });
  for (const auto& [entry, f] : castScratch_) {
    // The list is sorted by entry, so once one box begins behind the best hit the rest do too, and
    // their exact casts are skipped.
    if (entry > bestDistance) break;
    Collider2D* c = ColliderOf(f);
    // tmin starts at 0 and only grows, so an entry of 0 means the origin already lies in the grown
    // box; the last argument passes that on.
    CircleCastResult r = CastCircle(*f, origin, radius, dir, distance, entry <= 0.0f);
    if (!r.hit || r.distance > bestDistance || (best && r.distance == bestDistance)) continue;
    bestDistance = r.distance;
    best.collider = c;
    best.rigidbody = c->attached_;
    best.point = r.point;
    best.normal = r.normal;
    best.distance = r.distance;
    best.fraction = r.distance / distance;
    best.centroid = origin + dir * r.distance;
  }
  return best;
}

// Asks Box2D for the nearest fixture first, then lets a swept circle replace it only if strictly
// nearer. On a tie the fixture stays, the reverse of CircleCast.
RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance,
                                std::uint32_t layerMask) {
  std::optional<CastPath> path = PathOf(origin, direction, distance);
  if (!path) return {};
  struct Closest final : b2RayCastCallback {
    std::uint32_t mask;
    b2Fixture* fixture = nullptr;
    b2Vec2 point, normal;
    float fraction = 1.0f;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
      Collider2D* c = ColliderOf(f);
      if (!c || !InMask(*c, mask)) return -1.0f;  // ignore and go on
      fixture = f;
      point = p;
      normal = n;
      fraction = fr;
      // Returning the fraction clips the ray there, so Box2D goes on to report only what is no
      // farther, and the last fixture stored is the closest.
      return fr;
    }
  } cb;
  cb.mask = layerMask;
  world_->RayCast(&cb, ToB2(origin), ToB2(origin + path->dir * path->distance));
  RaycastHit2D best;
  if (cb.fixture) {
    Collider2D* c = ColliderOf(cb.fixture);
    best.collider = c;
    best.rigidbody = c->attached_;
    best.point = FromB2(cb.point);
    best.centroid = best.point;
    best.normal = FromB2(cb.normal);
    best.fraction = cb.fraction;
    // Box2D's fraction runs from 0 to 1 over the segment: 0.25 of a path of 8 is a distance of 2.
    best.distance = cb.fraction * path->distance;
  }
  ForEachSweptCircle(*swept_, layerMask, [&](Collider2D* c, Vec2 centre, float r) {
    // A disc of radius 0 is a ray. The t that comes back is a distance, not a fraction, so it
    // compares with best.distance directly.
    swept::SweepHit h = swept::CastDisc(origin, path->dir, path->distance, 0.0f, centre, r);
    if (!h.hit || (best && h.t >= best.distance)) return;
    best.collider = c;
    best.rigidbody = c->attached_;
    best.point = h.point;
    best.centroid = h.point;
    best.normal = h.normal;
    best.distance = h.t;
    best.fraction = h.t / path->distance;
  });
  return best;
}

// Among all colliders holding the point, the highest worldOrder_ wins. Fixtures and swept circles
// go through the same comparison, so the order in which Box2D reports them does not matter where
// orders differ.
Collider2D* Physics2D::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
  Collider2D* best = nullptr;
  auto consider = [&best](Collider2D* c) {
    if (!best || c->worldOrder_ > best->worldOrder_) best = c;
  };
  ForEachColliderAt(*world_, queryScratch_, point, layerMask, consider);
  ForEachSweptCircle(*swept_, layerMask, [&](Collider2D* c, Vec2 centre, float r) {
    if ((point - centre).SqrLength() <= r * r) consider(c);
  });
  return best;
}

// Replaces the contents of out with the colliders at the point, sorted by rising worldOrder_, so
// the one OverlapPoint prefers comes last.
void Physics2D::OverlapPointAll(Vec2 point, std::uint32_t layerMask,
                                std::vector<Collider2D*>& out) {
  out.clear();
  ForEachColliderAt(*world_, queryScratch_, point, layerMask, [&out](Collider2D* c) {
    // A collider of several fixtures counts once.
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  });
  ForEachSweptCircle(*swept_, layerMask, [&](Collider2D* c, Vec2 centre, float r) {
    if ((point - centre).SqrLength() <= r * r && std::find(out.begin(), out.end(), c) == out.end())
      out.push_back(c);
  });
  std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) {
    return a->worldOrder_ < b->worldOrder_;
  });
}

}  // namespace engine

namespace engine {

// Returns the first solid collider found to overlap the circle, which need not be the nearest or
// the topmost. Fixtures are looked at before swept circles, and sensor fixtures are passed over. A
// centre that is not finite, or a radius that is zero, negative or NaN, finds nothing.
Collider2D* Physics2D::OverlapCircle(Vec2 centre, float radius, std::uint32_t layerMask) {
  if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !(radius > 0.0f)) return nullptr;
  b2CircleShape circle;
  circle.m_radius = shape_limits::ClampExtent(radius);
  b2Transform at(ToB2(centre), b2Rot(0.0f));
  b2AABB box;
  box.lowerBound.Set(centre.x - radius, centre.y - radius);
  box.upperBound.Set(centre.x + radius, centre.y + radius);
  queryScratch_.clear();
  Gather gather(queryScratch_);
  world_->QueryAABB(&gather, box);
  for (b2Fixture* f : queryScratch_) {
    Collider2D* c = ColliderOf(f);
    if (!c || f->IsSensor() || !InMask(*c, layerMask) || !f->GetBody()->IsEnabled()) continue;
    // Negative separation is depth of overlap. The small margin keeps shapes that merely touch
    // from counting.
    if (TrueSeparation(circle, at, *f->GetShape(), f->GetBody()->GetTransform()) < -1e-5f) return c;
  }
  Collider2D* found = nullptr;
  ForEachSweptCircle(*swept_, layerMask, [&](Collider2D* c, Vec2 other, float r) {
    // The same margin applies here: two radii of 0.5 with centres 1 apart give 0 and do not count,
    // while 0.9 apart gives -0.1 and does.
    if (!found && Vec2::Distance(centre, other) - radius - r < -1e-5f) found = c;
  });
  return found;
}

}  // namespace engine
