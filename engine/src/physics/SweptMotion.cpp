/*
 * Moves swept circle bodies through a step and bounces them off the shapes of the other bodies.
 * BeginStep records where moving bodies start and Step reads where they ended, so Box2D's own step
 * belongs between the two. For each ball StepBody then repeats Gather, FirstContact and Respond
 * until the step's time is used up, lets Settle lift it out of shapes that moved into it, and
 * writes the pose back. The shape lists and the grid are rebuilt only when marked dirty, and
 * candidates_ is scratch space that each Gather overwrites.
 */
#include "engine/physics/SweptMotion.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Box2DGlue.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactQueue.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SweptCircle.h"
#include "engine/scene/GameObject.h"

namespace engine {

using box2d_glue::FromB2;

namespace {

// A bounce leaves the ball this far off the outline, so the next cast starts outside it.
constexpr float kSkin = 5e-5f;
// Turning shapes are approached step by step until the gap is below this.
constexpr float kTouch = 2e-4f;
// Limits the casts made for one ball in a step, and sizes the list of colliders already reported
// for it.
constexpr int kMaxContacts = 8;
// The least speed a ball leaves a pushed (dynamic) body at, relative to its surface.
constexpr float kParting = 0.05f;
// Limits the small advances made towards one turning shape in a single search.
constexpr int kMaxAdvance = 128;
// The grid's cells: about a brick; fewer cells than this on a side, whatever the field.
constexpr float kCell = 0.5f;
constexpr int kMaxCells = 128;

// A quarter turn counter-clockwise. Times an angular velocity it gives the velocity of a point at
// lever `v` from the centre of rotation.
Vec2 Perp(Vec2 v) {
  return {-v.y, v.x};
}

}  // namespace

// One ball's working state during its step. Respond moves time from `rest` to `elapsed`, so
// together they make up dt, and `elapsed` tells at which pose the moving shapes have to be looked
// at.
struct SweptMotion::Ball {
  Rigidbody2D* rb = nullptr;
  Collider2D* collider = nullptr;
  float radius = 0.0f;
  Vec2 c;  // centre of the circle
  Vec2 v;
  float elapsed = 0.0f;  // of the step
  float rest = 0.0f;     // of the step still to go
  float invMass = 1.0f;
  bool freezeX = false, freezeY = false;
  // Colliders that already got their enter event in this step; Respond looks here before it pushes
  // another.
  Collider2D* reported[kMaxContacts] = {};
  int reportedCount = 0;
  int lastMover = -1;  // of the last shape touched, -1 when static
};

// --- the lists ----------------------------------------------------------------------------

void SweptMotion::Rebuild() {
  // Fixed shapes are stored in world space and moving ones in their body's frame. The moving ones
  // therefore stay valid as their body moves, while a static body that is moved needs shapesDirty_
  // set again.
  shapesDirty_ = false;
  shapes_.clear();
  movers_.clear();
  movingShapes_.clear();
  triggerShapes_.clear();
  for (Collider2D* col : world_.colliders_) {
    if (!col->body_ || col->fixtures_.empty()) continue;
    b2Body* body = col->body_;
    if (!body->IsEnabled()) continue;
    // Swept bodies are not targets themselves, so balls pass through one another.
    if (col->attached_ && col->attached_->IsSwept()) continue;
    const bool fixed = body->GetType() == b2_staticBody;
    int mover = -1;
    if (!fixed) {
      // All colliders of a body share one Mover, so its pose is worked out once and its reach
      // covers them all.
      for (size_t i = 0; i < movers_.size(); ++i)
        if (movers_[i].body == body) mover = static_cast<int>(i);
      if (mover < 0) {
        Mover m;
        m.body = body;
        m.localCentre = FromB2(body->GetLocalCenter());
        movers_.push_back(m);
        mover = static_cast<int>(movers_.size()) - 1;
      }
    }
    const b2Transform& xf = body->GetTransform();
    for (b2Fixture* f : col->fixtures_) {
      Shape s;
      s.collider = col;
      s.mover = mover;
      s.trigger = col->isTrigger_;
      const b2Shape* shape = f->GetShape();
      // Farthest the shape gets from its body's centre of mass, whatever the angle. A disc of
      // radius 0.5 whose centre lies 1 away reaches 1.5.
      float reach = 0.0f;
      if (shape->GetType() == b2Shape::e_circle) {
        auto* circle = static_cast<const b2CircleShape*>(shape);
        s.disc = true;
        s.radius = circle->m_radius;
        s.centre = FromB2(fixed ? b2Mul(xf, circle->m_p) : circle->m_p);
        if (fixed)
          s.box = {s.centre - Vec2{s.radius, s.radius}, s.centre + Vec2{s.radius, s.radius}};
        else
          reach = (s.centre - movers_[static_cast<size_t>(mover)].localCentre).Length() + s.radius;
      } else if (shape->GetType() == b2Shape::e_polygon) {
        auto* poly = static_cast<const b2PolygonShape*>(shape);
        s.count = std::min(poly->m_count, kMaxVertices);
        for (int i = 0; i < s.count; ++i) {
          s.v[i] = FromB2(fixed ? b2Mul(xf, poly->m_vertices[i]) : poly->m_vertices[i]);
          // Normals are directions: they take the rotation alone, without the translation.
          s.n[i] = FromB2(fixed ? b2Mul(xf.q, poly->m_normals[i]) : poly->m_normals[i]);
        }
        s.box = {s.v[0], s.v[0]};
        for (int i = 0; i < s.count; ++i) {
          s.box.lo = {std::min(s.box.lo.x, s.v[i].x), std::min(s.box.lo.y, s.v[i].y)};
          s.box.hi = {std::max(s.box.hi.x, s.v[i].x), std::max(s.box.hi.y, s.v[i].y)};
          if (!fixed)
            reach = std::max(reach,
                             (s.v[i] - movers_[static_cast<size_t>(mover)].localCentre).Length());
        }
      } else {
        continue;  // edges and chains: the engine makes none
      }
      if (!fixed) {
        Mover& m = movers_[static_cast<size_t>(mover)];
        m.reach = std::max(m.reach, reach);
        // Indices, not pointers, because shapes_ may still reallocate. The shape is pushed below,
        // so the current size is the index it will get.
        if (!s.trigger) movingShapes_.push_back(static_cast<int>(shapes_.size()));
      }
      // Triggers go in a list of their own and stay out of movingShapes_ and the grid, so a ball
      // never bounces off one.
      if (s.trigger) triggerShapes_.push_back(static_cast<int>(shapes_.size()));
      shapes_.push_back(s);
    }
  }
  BuildGrid();
}

// Sorts the fixed solid shapes into a uniform grid stored in two flat arrays: the items of cell i
// are cellItems_ from cellStart_[i] up to, not including, cellStart_[i + 1].
void SweptMotion::BuildGrid() {
  columns_ = rows_ = 0;
  cellStart_.clear();
  cellItems_.clear();
  bool any = false;
  for (const Shape& s : shapes_) {
    if (s.mover >= 0 || s.trigger) continue;
    if (!any) {
      gridBounds_ = s.box;
      any = true;
    }
    gridBounds_.lo = {std::min(gridBounds_.lo.x, s.box.lo.x),
                      std::min(gridBounds_.lo.y, s.box.lo.y)};
    gridBounds_.hi = {std::max(gridBounds_.hi.x, s.box.hi.x),
                      std::max(gridBounds_.hi.y, s.box.hi.y)};
  }
  // With columns_ left at 0, Gather skips the grid.
  if (!any) return;
  const Vec2 size = gridBounds_.hi - gridBounds_.lo;
  // Cells grow with a large field to keep the grid bounded. A field of 100 by 20 gets cells of 100
  // / 128 = 0.78125, so 128 columns and 26 rows.
  cell_ = std::max({kCell, size.x / kMaxCells, size.y / kMaxCells});
  columns_ = std::max(1, static_cast<int>(std::ceil(size.x / cell_)));
  rows_ = std::max(1, static_cast<int>(std::ceil(size.y / cell_)));
  const auto cells = static_cast<size_t>(columns_ * rows_);
  cellStart_.assign(cells + 1, 0);
  auto span = [this](const Box& b, int& x0, int& y0, int& x1, int& y1) {
    auto index = [this](float v, float lo, int n) {
      int i = static_cast<int>(std::floor((v - lo) / cell_));
      // A box that ends on the far border would land one past the last cell: at size 1 and cell
      // 0.5 the index is 2 of 2 columns, clamped to 1.
      return std::clamp(i, 0, n - 1);
    };
    x0 = index(b.lo.x, gridBounds_.lo.x, columns_);
    x1 = index(b.hi.x, gridBounds_.lo.x, columns_);
    y0 = index(b.lo.y, gridBounds_.lo.y, rows_);
    y1 = index(b.hi.y, gridBounds_.lo.y, rows_);
  };
  // Two passes: count per cell, then fill.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<int> fill;
    if (pass == 1) {
      // Running sums turn the counts into starts. Counts of 2, 0 and 3 sit in entries 1 to 3 and
      // become 0, 2, 2, 5; `fill` then holds the next free slot of each cell.
      for (size_t i = 0; i < cells; ++i)
        cellStart_[i + 1] += cellStart_[i];
      cellItems_.resize(static_cast<size_t>(cellStart_[cells]));
      fill.assign(cellStart_.begin(), cellStart_.end() - 1);
    }
    for (size_t k = 0; k < shapes_.size(); ++k) {
      const Shape& s = shapes_[k];
      if (s.mover >= 0 || s.trigger) continue;
      int x0, y0, x1, y1;
      span(s.box, x0, y0, x1, y1);
      // A shape is listed in each cell its box touches, so a lookup over several cells can meet it
      // more than once.
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          auto i = static_cast<size_t>(y * columns_ + x);
          if (pass == 0)
            ++cellStart_[i + 1];
          else
            cellItems_[static_cast<size_t>(fill[i]++)] = static_cast<int>(k);
        }
    }
  }
}

void SweptMotion::RebuildBodies() {
  bodiesDirty_ = false;
  bodies_.clear();
  for (Rigidbody2D* rb : world_.bodies_)
    if (rb->body_ && rb->simulated_ && rb->IsSwept()) bodies_.push_back(rb);
  // Removal from the world swaps entries around in bodies_. Sorting by creation keeps the order of
  // balls, and with it the order of events and impulses, independent of that.
  std::sort(bodies_.begin(), bodies_.end(), [](const Rigidbody2D* a, const Rigidbody2D* b) {
    return a->creationOrder_ < b->creationOrder_;
  });
}

void SweptMotion::BeginStep() {
  if (shapesDirty_) Rebuild();
  if (bodiesDirty_) RebuildBodies();
  for (Mover& m : movers_) {
    // Must be read before Box2D moves the bodies; Step takes c1 and a1 from the same calls
    // afterwards.
    m.c0 = FromB2(m.body->GetWorldCenter());
    m.a0 = m.body->GetAngle();
    m.dynamic = m.body->GetType() == b2_dynamicBody;
    m.pinned = m.body->GetJointList() != nullptr;
    m.invMass = m.invInertia = 0.0f;
    if (m.dynamic) {
      b2MassData md;
      m.body->GetMassData(&md);
      // Box2D gives the inertia about the body's origin, and this shifts it to the centre of mass.
      // With mass 2, a centre 3 away and I = 20 it leaves 20 - 18 = 2, so invInertia is 0.5.
      float about = md.I - md.mass * b2Dot(md.center, md.center);
      m.invMass = md.mass > 0.0f ? 1.0f / md.mass : 0.0f;
      m.invInertia = about > 0.0f ? 1.0f / about : 0.0f;
    }
  }
}

// Fills candidates_ with the solid shapes that may touch something inside `box` and that the ball
// may collide with: fixed ones through the grid, moving ones by the box their whole body sweeps in
// the step.
void SweptMotion::Gather(const Box& box, const Collider2D& ball) {
  candidates_.clear();
  // Each call has its own stamp to mark shapes already met in another cell. When the counter comes
  // round to 0 the old marks are cleared, or one of them could match a new stamp and hide a shape.
  if (++stamp_ == 0) {
    for (Shape& s : shapes_)
      s.stamp = 0;
    stamp_ = 1;
  }
  if (columns_ > 0 && box.Overlaps(gridBounds_)) {
    auto index = [this](float v, float lo, int n) {
      int i = static_cast<int>(std::floor((v - lo) / cell_));
      return std::clamp(i, 0, n - 1);
    };
    const int x0 = index(box.lo.x, gridBounds_.lo.x, columns_);
    const int x1 = index(box.hi.x, gridBounds_.lo.x, columns_);
    const int y0 = index(box.lo.y, gridBounds_.lo.y, rows_);
    const int y1 = index(box.hi.y, gridBounds_.lo.y, rows_);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        auto cell = static_cast<size_t>(y * columns_ + x);
        for (int k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
          int item = cellItems_[static_cast<size_t>(k)];
          Shape& s = shapes_[static_cast<size_t>(item)];
          if (s.stamp == stamp_) continue;
          // Marked before the tests, so a rejected shape is not tested again from the next cell.
          s.stamp = stamp_;
          if (!s.box.Overlaps(box) || !world_.ShouldCollide(ball, *s.collider)) continue;
          candidates_.push_back(item);
        }
      }
  }
  for (int item : movingShapes_) {
    const Shape& s = shapes_[static_cast<size_t>(item)];
    if (!movers_[static_cast<size_t>(s.mover)].box.Overlaps(box)) continue;
    if (!world_.ShouldCollide(ball, *s.collider)) continue;
    candidates_.push_back(item);
  }
}

// Where a moving body is at a fraction of the step, 0 being its start and 1 its end, with centre
// and angle changing evenly in between.
SweptMotion::Pose SweptMotion::PoseAt(const Mover& m, float fraction) const {
  Pose p;
  float a = m.a0 + (m.a1 - m.a0) * fraction;
  p.c = std::cos(a);
  p.s = std::sin(a);
  p.com = m.c0 + (m.c1 - m.c0) * fraction;
  // The body turns about its centre of mass, but its shapes are stored relative to its origin, so
  // the origin is worked back from the centre.
  p.origin = p.com - p.ToWorldDir(m.localCentre);
  return p;
}

// --- the step -----------------------------------------------------------------------------

void SweptMotion::Step(float dt, ContactQueue& events) {
  dt_ = dt;
  for (Mover& m : movers_) {
    m.c1 = FromB2(m.body->GetWorldCenter());
    m.a1 = m.body->GetAngle();
    // The reach covers the body at any angle, so the box holds it throughout the step. A centre
    // going from x = 0 to x = 2 with reach 1 gives -1 to 3.
    Vec2 grow{m.reach, m.reach};
    m.box = {Vec2{std::min(m.c0.x, m.c1.x), std::min(m.c0.y, m.c1.y)} - grow,
             Vec2{std::max(m.c0.x, m.c1.x), std::max(m.c0.y, m.c1.y)} + grow};
  }
  for (Rigidbody2D* rb : bodies_)
    StepBody(*rb, dt, events);
}

// Takes one ball through the whole step and writes its velocity, body and transform. A body
// without a solid circle moves straight on and meets nothing.
void SweptMotion::StepBody(Rigidbody2D& rb, float dt, ContactQueue& events) {
  b2Body* body = rb.body_;
  if (!body || !rb.simulated_) return;
  Ball b;
  b.rb = &rb;
  const Vec2 origin = FromB2(body->GetPosition());
  Vec2 offset;
  // CircleOf gives a world position; the offset from the body's origin holds for the whole step
  // because the body's angle is not changed here.
  if (CircleOf(rb, b.collider, offset, b.radius)) offset -= origin;
  const float mass = rb.mass_;
  b.invMass = mass > 0.0f ? 1.0f / mass : 0.0f;
  b.freezeX = rb.freezeX_;
  b.freezeY = rb.freezeY_;

  // Velocity as Box2D integrates it: gravity and forces, then drag.
  Vec2 v = rb.velocity_;
  v += (FromB2(world_.World().GetGravity()) * rb.gravityScale_ + rb.force_ * b.invMass) * dt;
  // Forces act for one step; AddForce gathers the next ones from zero.
  rb.force_ = {};
  // This form of drag slows the ball but cannot turn it round, however large: drag 5 at dt 0.02
  // gives a factor of 1 / 1.1, about 0.91.
  if (rb.drag_ > 0.0f) v = v * (1.0f / (1.0f + dt * rb.drag_));
  if (b.freezeX) v.x = 0.0f;
  if (b.freezeY) v.y = 0.0f;
  b.v = v;
  b.c = origin + offset;
  b.rest = dt;

  if (b.collider) {
    for (int contact = 0; contact < kMaxContacts && b.rest > 0.0f; ++contact) {
      // The path changes with each bounce, so the box and the candidates are worked out again for
      // what is left of the step.
      Vec2 end = b.c + b.v * b.rest;
      float pad = b.radius + kTouch;
      Box box{Vec2{std::min(b.c.x, end.x) - pad, std::min(b.c.y, end.y) - pad},
              Vec2{std::max(b.c.x, end.x) + pad, std::max(b.c.y, end.y) + pad}};
      Gather(box, *b.collider);
      // Overlap is looked for in the first round alone; after a contact Respond has already put
      // the ball just outside that shape.
      Contact hit = FirstContact(b, contact == 0);
      if (!hit.found) {
        b.c = end;
        b.elapsed = dt;
        b.rest = 0.0f;
        break;
      }
      Respond(b, hit, events);
    }
    if (b.rest > 0.0f && b.lastMover >= 0) {
      // Out of contacts with a moving shape still on it: the ball rides along with the shape
      // for the rest of the step, never through it, unless that would put it into a fixed
      // shape (squeezed with no room: the fixed one wins).
      const Mover& m = movers_[static_cast<size_t>(b.lastMover)];
      // The ball's place in the shape's frame at the time reached, taken back to the world at the
      // shape's final pose, follows both its slide and its turn.
      Vec2 local = PoseAt(m, b.elapsed / dt).ToLocal(b.c);
      Vec2 carried = PoseAt(m, 1.0f).ToWorld(local);
      if (!InsideFixed(carried, b.radius, *b.collider)) b.c = carried;
    }
    // Otherwise it waits where it is for the next step.
    b.elapsed = dt;
    b.rest = 0.0f;
    // Comes after `elapsed` is set to dt, since Respond takes the surface velocity from the pose
    // at that time and Settle works with final poses.
    Settle(b, events);
  } else {
    b.c += b.v * dt;
  }

  Vec2 to = b.c - offset;
  // Being lifted off a shape can shift the ball along a frozen axis too, so the position is put
  // back, not just the velocity.
  if (b.freezeX) to.x = rb.frozenPosition_.x;
  if (b.freezeY) to.y = rb.frozenPosition_.y;
  rb.velocity_ = b.v;
  body->SetTransform({to.x, to.y}, body->GetAngle());
  Transform& t = rb.transform();
  t.SetPosition(to);
  // Read back from the transform, which may round: PushPose compares against these and would take
  // a difference for a move made by code.
  rb.lastPosition_ = t.Position();
  rb.lastRotation_ = t.Rotation();
  if (b.collider) TouchTriggers(*b.collider, to + offset, b.radius);
}

// Finds the first circle on a collider of the body that is not a trigger and treats it as the
// ball. The outputs stay untouched when there is none.
bool SweptMotion::CircleOf(const Rigidbody2D& rb, Collider2D*& collider, Vec2& centre,
                           float& radius) {
  if (!rb.body_) return false;
  for (Collider2D* col : rb.attached_) {
    if (col->isTrigger_) continue;
    for (b2Fixture* f : col->fixtures_)
      if (f->GetShape()->GetType() == b2Shape::e_circle) {
        auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
        collider = col;
        radius = circle->m_radius;
        centre = FromB2(b2Mul(rb.body_->GetTransform(), circle->m_p));
        return true;
      }
  }
  return false;
}

// Marks the triggers the ball overlaps at the end of its step. Moving triggers are tested at their
// final pose, in their own frame.
void SweptMotion::TouchTriggers(const Collider2D& collider, Vec2 centre, float radius) {
  Box box{centre - Vec2{radius, radius}, centre + Vec2{radius, radius}};
  for (int item : triggerShapes_) {
    const Shape& s = shapes_[static_cast<size_t>(item)];
    Vec2 at = centre;
    if (s.mover >= 0) {
      const Mover& m = movers_[static_cast<size_t>(s.mover)];
      if (!m.box.Overlaps(box)) continue;
      at = PoseAt(m, 1.0f).ToLocal(centre);
    } else if (!s.box.Overlaps(box)) {
      continue;
    }
    if (!world_.ShouldCollide(collider, *s.collider)) continue;
    swept::Closest cl = s.disc ? swept::DiscDistance(at, s.centre, s.radius)
                               : swept::PolygonDistance(at, s.v, s.n, s.count);
    // Real overlap, as the trigger pass between other bodies has it.
    if (cl.distance - radius < -1e-5f)
      world_.triggerPairs_.MarkOverlapping(const_cast<Collider2D*>(&collider), s.collider);
  }
}

// Finds the earliest touch among candidates_ within the rest of the step, with its time counted
// from the ball's current moment. Overlaps count as time 0, and `shape` = -1 means the search
// stopped short without a touch.
SweptMotion::Contact SweptMotion::FirstContact(const Ball& b, bool first) const {
  Contact best;
  best.time = b.rest;
  const float r = b.radius;
  const float speed = b.v.Length();
  auto keep = [&best](float time, float depth, Vec2 normal, Vec2 point, int shape) {
    // The earlier contact wins and, at equal times, the deeper one: of two overlaps at time 0 with
    // depths 0.01 and 0.03, the second is kept.
    if (best.found && (time > best.time || (time == best.time && depth <= best.depth))) return;
    if (!best.found && time > best.time) return;
    best.found = true;
    best.time = time;
    best.depth = depth;
    best.normal = normal;
    best.point = point;
    best.shape = shape;
  };
  auto distance = [r](const Shape& s, Vec2 x) {
    swept::Closest cl = s.disc ? swept::DiscDistance(x, s.centre, s.radius)
                               : swept::PolygonDistance(x, s.v, s.n, s.count);
    cl.distance -= r;
    return cl;
  };
  auto cast = [r](const Shape& s, Vec2 p, Vec2 dir, float reach) {
    return s.disc ? swept::CastDisc(p, dir, reach, r, s.centre, s.radius)
                  : swept::CastPolygon(p, dir, reach, r, s.v, s.n, s.count);
  };

  for (int item : candidates_) {
    const Shape& s = shapes_[static_cast<size_t>(item)];
    if (s.mover < 0) {
      // The casts look for a way in from outside, so a ball that starts inside a shape has to be
      // caught by distance first.
      if (first) {
        swept::Closest cl = distance(s, b.c);
        if (cl.distance < 0.0f) {
          keep(0.0f, -cl.distance, cl.normal, cl.point, item);
          continue;
        }
      }
      // A ball that hardly moves has no direction to cast along, and the division by its speed
      // would blow up.
      if (speed * b.rest < 1e-9f) continue;
      swept::SweepHit h = cast(s, b.c, b.v / speed, speed * b.rest);
      // The cast returns a length, so 0.5 at a speed of 10 is a contact 0.05 seconds away.
      if (h.hit) keep(h.t / speed, 0.0f, h.normal, h.point, item);
      continue;
    }

    const Mover& m = movers_[static_cast<size_t>(s.mover)];
    const float f0 = b.elapsed / dt_;
    const Vec2 vc = (m.c1 - m.c0) / dt_;
    const float omega = (m.a1 - m.a0) / dt_;
    if (std::fabs(m.a1 - m.a0) < 1e-7f) {
      // Sliding without turning: in its frame the ball's path is a straight line.
      Pose p = PoseAt(m, f0);
      Vec2 local = p.ToLocal(b.c);
      if (first) {
        swept::Closest cl = distance(s, local);
        if (cl.distance < 0.0f) {
          keep(0.0f, -cl.distance, p.ToWorldDir(cl.normal), p.ToWorld(cl.point), item);
          continue;
        }
      }
      // With the shape's own velocity taken off, the shape stands still: a ball at 3 to the right
      // against a shape at 5 to the left closes at 8.
      Vec2 rel = b.v - vc;
      float relSpeed = rel.Length();
      if (relSpeed * b.rest < 1e-9f) continue;
      swept::SweepHit h = cast(s, local, p.ToLocalDir(rel) / relSpeed, relSpeed * b.rest);
      if (!h.hit) continue;
      float time = h.t / relSpeed;
      // The point was found in the shape's frame, so it goes to the world at the pose of the hit,
      // not at the pose the cast began with.
      Pose at = PoseAt(m, f0 + time / dt_);
      keep(time, 0.0f, p.ToWorldDir(h.normal), at.ToWorld(h.point), item);
      continue;
    }

    // Turning: advance while the gap allows, never past the first touch. A path that stays
    // clear of the disc the shape turns in never meets it.
    if ((m.c1 - m.c0).SqrLength() < 1e-12f) {
      Vec2 along = b.v * b.rest;
      float len2 = along.SqrLength();
      // The point of the ball's path nearest to the centre the shape turns about, held between the
      // two ends of the path.
      float k = len2 > 0.0f ? std::clamp(Vec2::Dot(m.c0 - b.c, along) / len2, 0.0f, 1.0f) : 0.0f;
      float clear = m.reach + r + kTouch;
      if ((b.c + along * k - m.c0).SqrLength() > clear * clear) continue;
    }
    float t = 0.0f;
    // The small addition keeps the divisions below finite when ball and shape move alike.
    const float relSpeed = (b.v - vc).Length() + 1e-6f;
    for (int k = 0; k < kMaxAdvance; ++k) {
      Vec2 x = b.c + b.v * t;
      // Outside the disc it turns in, the shape comes no nearer than its centre does.
      float outside = (x - (m.c0 + (m.c1 - m.c0) * ((f0 * dt_ + t) / dt_))).Length() - m.reach - r;
      if (outside > kTouch) {
        t += outside / relSpeed;
        // Past the end of the step or past a contact already found, this shape can no longer be
        // first.
        if (t > b.rest || t > best.time) break;
        continue;
      }
      Pose p = PoseAt(m, f0 + t / dt_);
      swept::Closest cl = distance(s, p.ToLocal(x));
      float gap = cl.distance;
      if (gap < kTouch) {
        Vec2 n = p.ToWorldDir(cl.normal);
        Vec2 q = p.ToWorld(cl.point);
        Vec2 surface = vc + Perp(q - p.com) * omega;
        // A ball that touches but is already leaving the surface is let go, so it is not caught
        // again by the shape it just bounced off. One that is truly inside is kept regardless.
        if (Vec2::Dot(b.v - surface, n) < 0.0f || gap < 0.0f) {
          keep(t, gap < 0.0f ? -gap : 0.0f, n, q, item);
          break;
        }
      }
      // A limit on how fast the gap can close: the relative speed plus what the rotation adds at a
      // lever around the ball, with the gap itself as extra margin.
      float bound =
          relSpeed + std::fabs(omega) * ((x - p.com).Length() + 2.0f * std::max(gap, 0.0f) + r);
      // Goes most of the way the gap allows, but at least a tiny step so that the loop gets on. A
      // gap of 0.1 at a bound of 10 advances by (0.1 - 0.0001) / 10, just under 0.01 seconds.
      t += std::max(gap - 0.5f * kTouch, 0.5f * kTouch) / bound;
      if (t > b.rest || t > best.time) break;
      if (k == kMaxAdvance - 1) keep(t, 0.0f, {}, {}, -1);  // stop there and look again
    }
  }
  return best;
}

// Moves the ball to the contact, lifts it off the surface, changes its velocity, pushes a dynamic
// body the other way and queues the enter event.
void SweptMotion::Respond(Ball& b, const Contact& hit, ContactQueue& events) {
  b.c += b.v * hit.time;
  b.elapsed += hit.time;
  b.rest -= hit.time;
  // The search ran out of advances: the time has been used, but there is nothing to bounce off,
  // and the next round searches on from here.
  if (hit.shape < 0) return;
  const Shape& s = shapes_[static_cast<size_t>(hit.shape)];
  b.lastMover = s.mover;
  const Vec2 n = hit.normal;
  b.c += n * (hit.depth + kSkin);

  Vec2 surface;
  Vec2 lever;
  const Mover* m = s.mover >= 0 ? &movers_[static_cast<size_t>(s.mover)] : nullptr;
  if (m) {
    Pose p = PoseAt(*m, b.elapsed / dt_);
    lever = hit.point - p.com;
    // Velocity of the surface at the contact point: the slide of the centre plus the turn about
    // it.
    surface = (m->c1 - m->c0) / dt_ + Perp(lever) * ((m->a1 - m->a0) / dt_);
  }
  const Vec2 before = b.v;
  Vec2 rel = b.v - surface;
  float vn = Vec2::Dot(rel, n);
  // With the ball already parting from the surface the velocity stays as it is, though the touch
  // is still reported below.
  if (vn < 0.0f) {
    const PhysicsMaterial2D& mine = b.collider->material_;
    const PhysicsMaterial2D& theirs = s.collider->material_;
    float e = std::max(mine.bounciness, theirs.bounciness);
    // Slow touches do not bounce, so a ball can come to rest.
    if (-vn < world_.bounceThreshold_) e = 0.0f;
    float mu = std::sqrt(std::max(0.0f, mine.friction * theirs.friction));
    float invOther = 0.0f;
    if (m && m->dynamic) {
      float arm = Vec2::Cross(lever, n);
      // How easily the body gives way at this point along the normal, through shifting and through
      // turning. A body held by a joint counts as able to turn but not to shift.
      invOther = (m->pinned ? 0.0f : m->invMass) + m->invInertia * arm * arm;
    }
    // Against a static or kinematic shape the ball bounces off the surface as it moves. A
    // dynamic body trades the impulse of two free bodies with it and turns by it from the
    // next step on; its motion over this step is settled already, so the ball leaves at least
    // as fast as the surface moves, and nothing passes through it.
    const float share =
        m && m->dynamic && b.invMass > 0.0f ? b.invMass / (b.invMass + invOther) : 1.0f;
    Vec2 tangent = rel - n * vn;
    float slide = tangent.Length();
    // Against a wall, share 1, bounciness 0.5 and vn = -4 change the speed by 6 along the normal,
    // so the ball leaves at 2. Against a free body as heavy as the ball, hit through its centre,
    // share is 0.5 and the change is 3.
    Vec2 change = n * (-(1.0f + e) * vn * share);
    // Friction is limited by the strength of the bounce, and by the slide itself so that it can
    // stop the sliding but not reverse it.
    if (mu > 0.0f && slide > 1e-9f)
      change -= tangent * (std::min(mu * (1.0f + e) * -vn * share, slide) / slide);
    if (share < 1.0f) {
      Vec2 impulse = change / b.invMass;
      m->body->ApplyLinearImpulse({-impulse.x, -impulse.y}, {hit.point.x, hit.point.y}, true);
      // Normal speed left after the exchange. The extra added below goes to the ball alone,
      // because the body's impulse has been applied already.
      float parting = vn + Vec2::Dot(change, n);
      if (parting < kParting) change += n * (kParting - parting);
    }
    b.v += change;
    if (b.freezeX) b.v.x = 0.0f;
    if (b.freezeY) b.v.y = 0.0f;
  }

  // One enter per pair and step, as Box2D reports a touch.
  for (int i = 0; i < b.reportedCount; ++i)
    if (b.reported[i] == s.collider) return;
  if (b.reportedCount < kMaxContacts) b.reported[b.reportedCount++] = s.collider;
  PendingEvent e{};
  e.kind = ContactEventKind::CollisionEnter;
  e.onlyB = false;
  e.a = b.collider;
  e.b = s.collider;
  e.pointCount = 1;
  e.points[0] = hit.point;
  e.separations[0] = -hit.depth;
  // `n` points from the shape to the ball, and the event wants it from a, the ball, towards b.
  e.normal = -n;
  e.velocityA = before;
  e.velocityB = m ? FromB2(m->body->GetLinearVelocity()) : Vec2{};
  events.Push(std::move(e));
}

// Whether a ball here would overlap a fixed shape. It calls Gather, so whatever the caller had in
// candidates_ is gone afterwards.
bool SweptMotion::InsideFixed(Vec2 centre, float radius, const Collider2D& ball) {
  Vec2 grow{radius, radius};
  Gather({centre - grow, centre + grow}, ball);
  for (int item : candidates_) {
    const Shape& s = shapes_[static_cast<size_t>(item)];
    if (s.mover >= 0) continue;
    swept::Closest cl = s.disc ? swept::DiscDistance(centre, s.centre, s.radius)
                               : swept::PolygonDistance(centre, s.v, s.n, s.count);
    if (cl.distance < radius) return true;
  }
  return false;
}

// Turning shapes end the step where Box2D put them; a ball they reached after its last touch
// is lifted out, and bounced when they move into it.
void SweptMotion::Settle(Ball& b, ContactQueue& events) {
  if (movingShapes_.empty()) return;
  Vec2 grow{b.radius, b.radius};
  Gather({b.c - grow, b.c + grow}, *b.collider);
  // Copied out because InsideFixed overwrites candidates_ while this list is being walked.
  settling_.clear();
  for (int item : candidates_)
    if (shapes_[static_cast<size_t>(item)].mover >= 0) settling_.push_back(item);
  // Lifting the ball out of one shape can push it into another, so a second pass looks at them all
  // again.
  for (int pass = 0; pass < 2; ++pass) {
    bool moved = false;
    for (int item : settling_) {
      const Shape& s = shapes_[static_cast<size_t>(item)];
      Pose p = PoseAt(movers_[static_cast<size_t>(s.mover)], 1.0f);
      Vec2 local = p.ToLocal(b.c);
      swept::Closest cl = s.disc ? swept::DiscDistance(local, s.centre, s.radius)
                                 : swept::PolygonDistance(local, s.v, s.n, s.count);
      float gap = cl.distance - b.radius;
      if (gap >= 0.0f) continue;
      // Never out of a moving shape into a fixed one.
      if (InsideFixed(b.c + p.ToWorldDir(cl.normal) * (kSkin - gap), b.radius, *b.collider)) return;
      Contact c;
      c.found = true;
      // Time 0 keeps Respond from moving the ball along its velocity; it lifts it out by the depth
      // and bounces it if the two are closing.
      c.time = 0.0f;
      c.depth = -gap;
      c.normal = p.ToWorldDir(cl.normal);
      c.point = p.ToWorld(cl.point);
      c.shape = item;
      Respond(b, c, events);
      moved = true;
    }
    if (!moved) return;
  }
}

}  // namespace engine
