#pragma once

// The world's own motion of swept bodies (balls): each step every swept body's circle travels
// its velocity exactly, against the solid shapes as they stand (static ones, found through a
// uniform grid) and as they move over the step (kinematic and dynamic bodies, swept between
// their poses before and after Box2D's step), bouncing as often as the step needs. No time of
// impact solver, no contact between two swept bodies. Internal to the physics world.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace engine {

class Collider2D;
class ContactQueue;
class Physics2D;
class Rigidbody2D;

class SweptMotion {
 public:
  static constexpr int kMaxVertices = 8;

  explicit SweptMotion(Physics2D& world) : world_(world) {}

  void ShapesChanged() { shapesDirty_ = true; }
  void BodiesChanged() { bodiesDirty_ = true; }

  // The circle a swept body moves by: its first solid circle collider. False without one.
  static bool CircleOf(const Rigidbody2D& rb, Collider2D*& collider, Vec2& centre, float& radius);
  // The swept bodies in the world, by creation.
  const std::vector<Rigidbody2D*>& Bodies() {
    if (bodiesDirty_) RebuildBodies();
    return bodies_;
  }

  // Before Box2D's step: the lists are brought up to date and the moving bodies' poses noted.
  void BeginStep();
  // After it: moves every swept body over `dt`, queuing the contacts in the bodies' creation
  // order (each body's in the order they happened).
  void Step(float dt, ContactQueue& events);

 private:
  struct Box {
    Vec2 lo, hi;
    bool Overlaps(const Box& o) const {
      return lo.x <= o.hi.x && o.lo.x <= hi.x && lo.y <= o.hi.y && o.lo.y <= hi.y;
    }
  };
  // A solid convex outline: a polygon (world coordinates when static, else the body's own) or
  // a disc.
  struct Shape {
    Collider2D* collider = nullptr;
    int mover = -1;  // index into movers_, -1 for static
    bool disc = false;
    int count = 0;
    Vec2 v[kMaxVertices];
    Vec2 n[kMaxVertices];
    Vec2 centre;
    float radius = 0.0f;
    Box box;  // static: the outline's bounds
    std::uint32_t stamp = 0;
    bool trigger = false;
  };
  // A body that moves during the step: its centre of mass and angle before and after.
  struct Mover {
    b2Body* body = nullptr;
    Vec2 localCentre;
    float reach = 0.0f;  // farthest point of its shapes from the centre of mass
    Vec2 c0, c1;
    float a0 = 0.0f, a1 = 0.0f;
    Box box;  // everything it covers during the step
    bool dynamic = false;
    bool pinned = false;  // jointed: pushed about its hinge, not along
    float invMass = 0.0f;
    float invInertia = 0.0f;
  };
  struct Pose {
    Vec2 origin, com;
    float c = 1.0f, s = 0.0f;
    Vec2 ToLocal(Vec2 w) const {
      Vec2 d = w - origin;
      return {c * d.x + s * d.y, -s * d.x + c * d.y};
    }
    Vec2 ToLocalDir(Vec2 w) const { return {c * w.x + s * w.y, -s * w.x + c * w.y}; }
    Vec2 ToWorldDir(Vec2 l) const { return {c * l.x - s * l.y, s * l.x + c * l.y}; }
    Vec2 ToWorld(Vec2 l) const { return origin + ToWorldDir(l); }
  };
  struct Contact {
    bool found = false;
    float time = 0.0f;   // into the rest of the step
    float depth = 0.0f;  // > 0: started overlapping by this much
    Vec2 normal, point;
    int shape = -1;
  };
  struct Ball;

  void Rebuild();
  void RebuildBodies();
  void BuildGrid();
  void Gather(const Box& box, const Collider2D& ball);
  Pose PoseAt(const Mover& m, float fraction) const;
  void StepBody(Rigidbody2D& rb, float dt, ContactQueue& events);
  Contact FirstContact(const Ball& b, bool first) const;
  void Respond(Ball& b, const Contact& c, ContactQueue& events);
  void Settle(Ball& b, ContactQueue& events);
  // Whether a circle there overlaps a fixed (static) shape; gathers into candidates_.
  bool InsideFixed(Vec2 centre, float radius, const Collider2D& ball);
  // Marks the triggers the body's circle overlaps now (Box2D no longer sees it).
  void TouchTriggers(const Collider2D& collider, Vec2 centre, float radius);

  Physics2D& world_;
  bool shapesDirty_ = true;
  bool bodiesDirty_ = true;
  std::vector<Shape> shapes_;
  std::vector<Mover> movers_;
  std::vector<int> movingShapes_;
  std::vector<int> triggerShapes_;
  std::vector<Rigidbody2D*> bodies_;  // swept ones, by creation

  // The grid of static shapes: cell (x, y) lists cellItems_[cellStart_[i] .. cellStart_[i+1]).
  Box gridBounds_;
  float cell_ = 0.5f;
  int columns_ = 0, rows_ = 0;
  std::vector<int> cellStart_;
  std::vector<int> cellItems_;

  std::vector<int> candidates_;
  std::vector<int> settling_;
  std::uint32_t stamp_ = 0;
  float dt_ = 0.0f;
};

}  // namespace engine
