/*
 * Owns the Box2D world and connects it to the components. Step pushes poses in, advances the
 * world, pulls poses out, and only then delivers events: the Box2D callbacks just queue collisions
 * and count trigger contacts, since the world is locked while they run. Triggers between bodies
 * that are not dynamic are found by a separate overlap pass, and both sources meet in
 * triggerPairs_, from which enter and exit events are derived. Casts and point queries collect
 * candidates by bounding box into shared scratch lists and then test the real shapes.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeLimits.h"

namespace engine {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Casts longer than this are cut: the field is a few units across.
constexpr float kMaxCastDistance = 1.0e4f;

// The inverse of what CreateFixtures stores in the user data. It yields null for a fixture without
// a collider, which callers check.
Collider2D* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

Vec2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}
b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}

// Box2D pads polygons with a skin; the real outline is the polygon itself.
float Skin(const b2Shape& s) {
  return s.GetType() == b2Shape::e_polygon ? s.m_radius : 0.0f;
}
// The part of the shape's radius that is real surface (a circle's radius, no polygon skin).
float SolidRadius(const b2Shape& s) {
  return s.GetType() == b2Shape::e_circle ? s.m_radius : 0.0f;
}

// Signed gap between the real outlines of two shapes (negative when they overlap), or a
// positive value when they are clearly apart.
float TrueSeparation(const b2Shape& a, const b2Transform& xa, const b2Shape& b,
                     const b2Transform& xb) {
  b2Manifold m;
  // Not every collide function is sure to write the count, so it starts at zero for the test
  // below.
  m.pointCount = 0;
  bool aPoly = a.GetType() == b2Shape::e_polygon;
  bool bPoly = b.GetType() == b2Shape::e_polygon;
  const auto& pa = static_cast<const b2PolygonShape&>(a);
  const auto& pb = static_cast<const b2PolygonShape&>(b);
  const auto& ca = static_cast<const b2CircleShape&>(a);
  const auto& cb = static_cast<const b2CircleShape&>(b);
  bool flipped = false;
  if (aPoly && bPoly) {
    b2CollidePolygons(&m, &pa, xa, &pb, xb);
  } else if (aPoly) {
    b2CollidePolygonAndCircle(&m, &pa, xa, &cb, xb);
  } else if (bPoly) {
    // Box2D has no circle-first version of this call. The manifold then describes b against a, so
    // Initialize must get the transforms and radii in that same order.
    b2CollidePolygonAndCircle(&m, &pb, xb, &ca, xa);
    flipped = true;
  } else {
    b2CollideCircles(&m, &ca, xa, &cb, xb);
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
  // Box2D subtracts both radii, skin included. Two boxes 0.004 apart with skins of 0.01 report
  // -0.016; adding the skins back gives 0.004.
  return sep + Skin(a) + Skin(b);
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
  // Radii stay out of it: a circle counts as its centre and a polygon as its bare outline. Callers
  // subtract the real radii themselves.
  in.useRadii = false;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  return out;
}

struct CastResult {
  bool hit = false;
  float distance = 0.0f;
  Vec2 point;
  Vec2 normal;
};

// Circle cast against one fixture. b2ShapeCast finds the contact up to Box2D's skin and slop;
// a few steps along the true gap then put the circle on the real outline.
// `startsNear`: the origin lies within the fixture's bounds grown by the radius, so the circle
// may start overlapping it.
CastResult CastCircle(const b2Fixture& f, Vec2 origin, float radius, Vec2 dir, float dist,
                      bool startsNear) {
  CastResult r;
  const b2Shape& shape = *f.GetShape();
  const b2Transform& xf = f.GetBody()->GetTransform();
  float rA = SolidRadius(shape);
  b2DistanceProxy proxy;
  proxy.Set(&shape, 0);

  float sep0 = 1.0f;
  // Measured only when an overlap is possible. Otherwise sep0 stays at 1, which passes for clearly
  // apart in both tests that use it.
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
    // Neither a cast hit nor a start within the skin: r still says no hit.
    return r;
  }

  Vec2 normal = castNormal;
  Vec2 surface;
  float sep = 0.0f;
  // Each round measures the gap at t and advances by the gap over the speed of approach. For a
  // radius of 0.5 moving along x towards a face at x = 5, t = 4.4 leaves a core distance of 0.6
  // and a gap of 0.1, so t becomes 4.5. A negative gap moves the circle back.
  for (int k = 0; k < 4; ++k) {
    b2DistanceOutput d = CoreDistance(proxy, xf, origin + dir * t);
    Vec2 pa = FromB2(d.pointA), pb = FromB2(d.pointB);
    // With the cores practically touching, the direction between them is meaningless, so the last
    // usable normal stays.
    if (d.distance > 1e-6f) normal = (pb - pa) / d.distance;
    surface = pa + normal * rA;
    sep = d.distance - rA - radius;
    float approach = -Vec2::Dot(dir, normal);
    // Stops when the circle is on the outline, or when it moves along the surface or away from it,
    // where the division below would blow up.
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

bool InMask(const Collider2D& c, std::uint32_t mask) {
  // Layer n is bit n: layer 5 passes a mask of 0x20. The & 31 keeps the shift within the width of
  // the mask.
  return (mask >> (static_cast<unsigned>(c.gameObject().Layer()) & 31u)) & 1u;
}

class Gather final : public b2QueryCallback {
 public:
  explicit Gather(std::vector<b2Fixture*>& out) : out_(out) {}
  // Collects candidates only: the query compares Box2D's enlarged boxes, so callers still have to
  // test the shapes. Returning true keeps the query going.
  bool ReportFixture(b2Fixture* fixture) override {
    out_.push_back(fixture);
    return true;
  }

 private:
  std::vector<b2Fixture*>& out_;
};

}  // namespace

// Box2D's callbacks: they only record; everything reaches the game after the step.
class Physics2D::Listener final : public b2ContactListener,
                                  public b2ContactFilter,
                                  public b2DestructionListener {
 public:
  explicit Listener(Physics2D& physics) : physics_(physics) {}

  // Replaces Box2D's own category and group filter, so the layer masks alone decide. Fixtures
  // without a collider touch nothing.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    Collider2D* ca = ColliderOf(a);
    Collider2D* cb = ColliderOf(b);
    return ca && cb && physics_.ShouldCollide(*ca, *cb);
  }

  void BeginContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb || ca == cb) return;
    if (fa->IsSensor() || fb->IsSensor()) {
      // A count, not a flag: colliders with several fixtures can have several contacts at once,
      // and the pair ends when the last of them does.
      physics_.FindOrAddPair(ca, cb).box2dContacts++;
      return;
    }
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int count = contact->GetManifold()->pointCount;
    PendingEvent e{};
    e.kind = EventKind::CollisionEnter;
    e.onlyB = false;
    e.a = ca;
    e.b = cb;
    e.pointCount = std::min(count, 2);
    for (int i = 0; i < e.pointCount; ++i) {
      e.points[static_cast<size_t>(i)] = FromB2(wm.points[i]);
      e.separations[static_cast<size_t>(i)] = wm.separations[i];
    }
    e.normal = FromB2(wm.normal);
    // Read before the solver answers this contact, so the handlers learn the speed of the impact
    // and not the speed after the bounce.
    e.velocityA = FromB2(fa->GetBody()->GetLinearVelocity());
    e.velocityB = FromB2(fb->GetBody()->GetLinearVelocity());
    physics_.events_.push_back(std::move(e));
  }

  void EndContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    // Solid contacts have no exit event, so only those with a sensor are tracked to their end.
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb) return;
    for (TriggerPair& p : physics_.triggerPairs_)
      if ((p.a == ca && p.b == cb) || (p.a == cb && p.b == ca)) {
        // The pair itself stays in the list at zero. UpdateTriggerPairs decides on the exit, so a
        // contact that ends and begins again before then goes unnoticed.
        if (p.box2dContacts > 0) p.box2dContacts--;
        return;
      }
  }

  // Box2D calls this when a joint dies along with one of its bodies. With joint_ cleared, the next
  // Step tries to create the joint again.
  void SayGoodbye(b2Joint* joint) override {
    if (auto* hinge = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer))
      hinge->joint_ = nullptr;
  }

  // Called for fixtures that die with their body, not for a direct DestroyFixture, so the loop in
  // Collider2D::DestroyFixtures does not have its list changed under it.
  void SayGoodbye(b2Fixture* fixture) override {
    if (Collider2D* c = ColliderOf(fixture)) {
      auto& list = c->fixtures_;
      list.erase(std::remove(list.begin(), list.end(), fixture), list.end());
    }
  }

 private:
  Physics2D& physics_;
};

Physics2D::Physics2D(Engine& engine)
    : engine_(engine),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      listener_(std::make_unique<Listener>(*this)) {
  world_->SetContactListener(listener_.get());
  world_->SetContactFilter(listener_.get());
  world_->SetDestructionListener(listener_.get());
  b2BodyDef ground;
  // A default body definition is static, and this body gets no fixtures here, so it collides with
  // nothing.
  ground_ = world_->CreateBody(&ground);
  layerMasks_.fill(kAllLayers);
  events_.reserve(256);
  triggerPairs_.reserve(128);
  queryScratch_.reserve(256);
  castScratch_.reserve(64);
}

Physics2D::~Physics2D() {
  // Components normally leave with their scenes first; cut any that did not.
  for (Rigidbody2D* rb : bodies_) {
    rb->physics_ = nullptr;
    rb->body_ = nullptr;
  }
  // With physics_ null, a collider destroyed later skips RemoveCollider and does not reach into a
  // world that is gone. Its fixtures die with the world, so only the pointers are dropped.
  for (Collider2D* c : colliders_) {
    c->physics_ = nullptr;
    c->body_ = nullptr;
    c->attached_ = nullptr;
    c->fixtures_.clear();
  }
  for (HingeJoint2D* j : joints_) {
    j->physics_ = nullptr;
    j->joint_ = nullptr;
  }
  world_->SetDestructionListener(nullptr);
  world_->SetContactListener(nullptr);
}

Vec2 Physics2D::Gravity() const {
  return FromB2(world_->GetGravity());
}
void Physics2D::SetGravity(Vec2 gravity) {
  world_->SetGravity(ToB2(gravity));
}

void Physics2D::SetBounceThreshold(float speed) {
  // Negative values and NaN both fail the comparison and become 0.
  bounceThreshold_ = speed > 0.0f ? speed : 0.0f;
  for (Collider2D* c : colliders_)
    for (b2Fixture* f : c->fixtures_)
      f->SetRestitutionThreshold(bounceThreshold_);
}

// Keeps the masks symmetric, so the order of two layers never matters to LayersCollide. Ignoring 2
// and 5 clears bit 5 in the mask of layer 2 and bit 2 in the mask of layer 5.
void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return;
  std::uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
  if (ignore) {
    layerMasks_[static_cast<size_t>(layerA)] &= ~bitB;
    layerMasks_[static_cast<size_t>(layerB)] &= ~bitA;
  } else {
    layerMasks_[static_cast<size_t>(layerA)] |= bitB;
    layerMasks_[static_cast<size_t>(layerB)] |= bitA;
  }
  // Contacts that already exist were let through under the old masks; Box2D asks the filter about
  // them again only when told to.
  Refilter();
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return false;
  return !LayersCollide(layerA, layerB);
}

std::uint32_t Physics2D::GetLayerCollisionMask(int layer) const {
  if (layer < 0 || layer >= kLayerCount) return 0;
  return layerMasks_[static_cast<size_t>(layer)];
}

bool Physics2D::LayersCollide(int a, int b) const {
  // Wraps both numbers into 0 to 31, so an object on a layer outside the range still reads a valid
  // entry: 33 counts as 1.
  return (layerMasks_[static_cast<size_t>(a) & 31u] >> (static_cast<unsigned>(b) & 31u)) & 1u;
}

bool Physics2D::ShouldCollide(const Collider2D& a, const Collider2D& b) const {
  return LayersCollide(a.gameObject().Layer(), b.gameObject().Layer());
}

void Physics2D::Refilter() {
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
      f->Refilter();
}

// --- registration ------------------------------------------------------------------------

void Physics2D::AddBody(Rigidbody2D& rb) {
  if (rb.physics_) return;
  rb.physics_ = this;
  rb.index_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&rb);
  // The body must exist before the search below, which counts a Rigidbody2D only once it has one.
  rb.CreateBody();
  // Colliders already in the world below this body move onto it.
  std::vector<Collider2D*> found;
  rb.gameObject().GetComponentsInChildren(found);
  for (Collider2D* c : found) {
    // Skips colliders that are not registered yet, which pick their body in AddCollider, and those
    // that are already on this one.
    if (!c->physics_ || c->attached_ == &rb) continue;
    Rigidbody2D* nearest = nullptr;
    for (GameObject* o = &c->gameObject(); o && !nearest; o = o->Parent())
      if (auto* r = o->GetComponent<Rigidbody2D>(); r && r->Body()) nearest = r;
    // A collider below a nested Rigidbody2D stays with that nearer body.
    if (nearest != &rb) continue;
    c->Detach();
    c->Attach();
  }
  rb.ApplyMass();
}

// Takes `item` out of `list` by moving the last entry into its slot, keeping every entry's
// index_ right, and detaches it from the world.
template <class T>
void Physics2D::SwapRemove(std::vector<T*>& list, T& item) {
  // Removing A from [A, B, C] gives [C, B] with C's index_ now 0. When the item is itself the last
  // entry it is written over itself, which is why its index_ is set to -1 only at the end.
  size_t i = static_cast<size_t>(item.index_);
  list[i] = list.back();
  list[i]->index_ = item.index_;
  list.pop_back();
  item.index_ = -1;
  item.physics_ = nullptr;
}

void Physics2D::RemoveBody(Rigidbody2D& rb) {
  if (rb.physics_ != this) return;
  std::vector<Collider2D*> orphans;
  // Takes the list over first, so the colliders can be released here and attached again below
  // without changing the list being walked.
  orphans.swap(rb.attached_);
  for (Collider2D* c : orphans) {
    c->DestroyFixtures();
    c->body_ = nullptr;
    c->attached_ = nullptr;
  }
  // Must come before the Attach calls below, so the search for a body no longer settles on this
  // one. Trigger pairs are left in place: a collider that still overlaps after changing bodies
  // gets neither an exit nor a second enter.
  rb.DestroyBody();
  SwapRemove(bodies_, rb);
  // Colliders that stay become static (or join a body further up); the others leave with
  // their own OnDisable.
  for (Collider2D* c : orphans)
    if (c->physics_ && c->IsActiveAndEnabled()) c->Attach();
}

void Physics2D::AddCollider(Collider2D& c) {
  if (c.physics_) return;
  // Set before Attach, which does nothing for a collider without physics_.
  c.physics_ = this;
  c.index_ = static_cast<int>(colliders_.size());
  colliders_.push_back(&c);
  c.Attach();
}

void Physics2D::RemoveCollider(Collider2D& c, bool notify) {
  if (c.physics_ != this) return;
  // Detach needs physics_, which SwapRemove clears, so it comes first. During a step the exits
  // stay queued, and Step delivers them.
  c.Detach();
  size_t first = events_.size();
  DropTriggerPairs(c, notify);
  SwapRemove(colliders_, c);
  // At once, while the leaving collider is still alive for the handlers to look at.
  if (notify && !stepping_) DeliverFrom(first);
}

void Physics2D::AddJoint(HingeJoint2D& j) {
  if (j.physics_) return;
  j.physics_ = this;
  j.index_ = static_cast<int>(joints_.size());
  joints_.push_back(&j);
  j.TryCreate();
}

void Physics2D::RemoveJoint(HingeJoint2D& j) {
  if (j.physics_ != this) return;
  j.DestroyJoint();
  SwapRemove(joints_, j);
}

// --- stepping --------------------------------------------------------------------------

void Physics2D::Step(float dt) {
  // Written this way round so that NaN is turned away along with zero and negative steps.
  if (!(dt > 0.0f)) return;
  stepping_ = true;
  // Order matters: bodies take their objects' poses first, colliders then follow their transforms,
  // and missing joints are tried last, against bodies already in place.
  for (Rigidbody2D* rb : bodies_)
    rb->PushPose(dt);
  // Index loop: a collider that finds its body again may not grow the list, but be safe.
  for (size_t i = 0; i < colliders_.size(); ++i)
    colliders_[i]->Sync();
  for (HingeJoint2D* j : joints_)
    if (!j->joint_) j->TryCreate();

  world_->Step(dt, kVelocityIterations, kPositionIterations);

  for (Rigidbody2D* rb : bodies_)
    rb->PullPose();
  OverlapPass();
  UpdateTriggerPairs();
  // Cleared before delivery, so a handler that disables a collider has the exits delivered at
  // once, while that collider still exists.
  stepping_ = false;
  DeliverFrom(0);
}

Physics2D::TriggerPair& Physics2D::FindOrAddPair(Collider2D* a, Collider2D* b) {
  // The older collider is side a: it hears the pair's enter and exit first, the same way in
  // every run (addresses differ from run to run).
  if (b->CreationOrder() < a->CreationOrder()) std::swap(a, b);
  for (TriggerPair& p : triggerPairs_)
    if (p.a == a && p.b == b) return p;
  // The reference returned points into the vector and lasts only until the next pair is added;
  // callers use it at once.
  triggerPairs_.push_back({a, b, 0, false, false});
  return triggerPairs_.back();
}

void Physics2D::OverlapPass() {
  // Box2D makes no contact between two bodies that are both static or kinematic; triggers
  // among them are found here, with the real outlines (no skin).
  for (Collider2D* c : colliders_) {
    // Dynamic bodies are left out because Box2D makes contacts for them, which the listener
    // already counts.
    if (!c->isTrigger_ || !c->body_ || c->body_->GetType() == b2_dynamicBody ||
        !c->body_->IsEnabled())
      continue;
    for (b2Fixture* f : c->fixtures_) {
      queryScratch_.clear();
      Gather gather(queryScratch_);
      world_->QueryAABB(&gather, f->GetAABB(0));
      for (b2Fixture* g : queryScratch_) {
        b2Body* gb = g->GetBody();
        if (gb == c->body_ || gb->GetType() == b2_dynamicBody || !gb->IsEnabled()) continue;
        Collider2D* o = ColliderOf(g);
        if (!o || o == c || !ShouldCollide(*c, *o)) continue;
        // Requires a real overlap: outlines that merely touch give about 0 and do not count. Two
        // triggers find each other from both sides, but FindOrAddPair returns the same entry, so
        // the pair is reported once.
        if (TrueSeparation(*f->GetShape(), c->body_->GetTransform(), *g->GetShape(),
                           gb->GetTransform()) < -1e-5f)
          FindOrAddPair(c, o).overlapping = true;
      }
    }
  }
}

// Sorts only from `first` on, so a step's collisions keep their place ahead of its triggers. Pairs
// (2,9), (1,5), (2,3) go out as (1,5), (2,3), (2,9).
void Physics2D::SortTriggerEvents(size_t first) {
  // Pairs are found in Box2D's order and shuffled by removals: the step's trigger events go
  // out by the creation order of their colliders instead.
  auto key = [](const PendingEvent& e) {
    const Collider2D* a = e.a.Get();
    const Collider2D* b = e.b.Get();
    return std::pair(a ? a->CreationOrder() : 0, b ? b->CreationOrder() : 0);
  };
  std::sort(events_.begin() + static_cast<std::ptrdiff_t>(first), events_.end(),
            [&key](const PendingEvent& x, const PendingEvent& y) { return key(x) < key(y); });
}

// Compares what touches now with what was last reported: newly touching queues an enter, no longer
// touching queues an exit and drops the pair, and no change queues nothing.
void Physics2D::UpdateTriggerPairs() {
  const size_t first = events_.size();
  for (size_t i = 0; i < triggerPairs_.size();) {
    TriggerPair& p = triggerPairs_[i];
    bool touching = p.box2dContacts > 0 || p.overlapping;
    // The overlap pass sets this afresh in every step, whereas box2dContacts carries over until
    // Box2D reports an end.
    p.overlapping = false;
    if (touching) {
      if (!p.reported) {
        p.reported = true;
        PendingEvent e{};
        e.kind = EventKind::TriggerEnter;
        e.a = p.a;
        e.b = p.b;
        events_.push_back(std::move(e));
      }
      ++i;
      continue;
    }
    if (p.reported) {
      PendingEvent e{};
      e.kind = EventKind::TriggerExit;
      e.a = p.a;
      e.b = p.b;
      events_.push_back(std::move(e));
    }
    // The last pair moves into this slot and i stays put, so the moved pair is examined next.
    triggerPairs_[i] = triggerPairs_.back();
    triggerPairs_.pop_back();
  }
  SortTriggerEvents(first);
}

// Forgets the pairs of a collider that leaves or changes kind. Pairs whose enter was never
// delivered to the queue vanish without an exit.
void Physics2D::DropTriggerPairs(Collider2D& c, bool notify) {
  const size_t first = events_.size();
  for (size_t i = 0; i < triggerPairs_.size();) {
    TriggerPair& p = triggerPairs_[i];
    if (p.a != &c && p.b != &c) {
      ++i;
      continue;
    }
    if (p.reported && notify) {
      PendingEvent e{};
      e.kind = EventKind::TriggerExit;
      // Only the partner hears this exit. The leaving collider is put on side a, so the partner
      // receives it as the other one.
      e.onlyB = true;
      e.a = &c;
      e.b = p.a == &c ? p.b : p.a;
      events_.push_back(std::move(e));
    }
    triggerPairs_[i] = triggerPairs_.back();
    triggerPairs_.pop_back();
  }
  SortTriggerEvents(first);
}

void Physics2D::DeliverNew(size_t first) {
  // During a step the events just wait in the queue for Step's own delivery.
  if (!stepping_) DeliverFrom(first);
}

namespace {

// Calls `f` on every component of the collider's object while the object stays alive and
// active and `other` stays alive. Index loop: handlers may add components.
template <class F>
void ForComponents(Collider2D& self, const Ref<Collider2D>& other, F&& f) {
  Ref<GameObject> object(&self.gameObject());
  for (size_t k = 0;; ++k) {
    // Looked up again in each round, because the previous handler may have destroyed or
    // deactivated the object or made the component list reallocate.
    GameObject* go = object.Get();
    if (!go || !go->ActiveInHierarchy() || !other) return;
    const auto& comps = go->Components();
    if (k >= comps.size()) return;
    f(*comps[k]);
  }
}

}  // namespace

void Physics2D::DeliverCollision(const PendingEvent& e, bool toA) {
  Collider2D* self = toA ? e.a.Get() : e.b.Get();
  Collider2D* other = toA ? e.b.Get() : e.a.Get();
  // Checked separately for each side: if side a's handlers destroy a collider, side b is not
  // called.
  if (!self || !other) return;
  Collision2D col;
  col.collider = other;
  col.otherCollider = self;
  col.rigidbody = other->attached_;
  col.otherRigidbody = self->attached_;
  col.contactCount = e.pointCount;
  Vec2 n = toA ? -e.normal : e.normal;  // away from the other collider
  for (int i = 0; i < e.pointCount; ++i) {
    auto k = static_cast<size_t>(i);
    col.contacts[k] = {e.points[k], n, e.separations[k]};
  }
  col.normal = n;
  // The other's velocity as seen from self. With A moving at (3,0) and B at rest, A is told (-3,0)
  // and B is told (3,0).
  col.relativeVelocity = toA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
  const Ref<Collider2D>& otherRef = toA ? e.b : e.a;
  ForComponents(*self, otherRef, [&](Component& c) { c.OnCollisionEnter2D(col); });
}

void Physics2D::DeliverFrom(size_t first) {
  // Index loop with a copy of each event: handlers may disable colliders, which queues and
  // delivers more behind this range (and removes it again) before returning here.
  for (size_t i = first; i < events_.size(); ++i) {
    // A reference would dangle as soon as a handler queues an event and the vector grows.
    PendingEvent e = events_[i];
    switch (e.kind) {
      case EventKind::CollisionEnter:
        DeliverCollision(e, true);
        DeliverCollision(e, false);
        break;
      case EventKind::TriggerEnter:
      case EventKind::TriggerExit: {
        bool enter = e.kind == EventKind::TriggerEnter;
        auto call = [enter](Collider2D& self, const Ref<Collider2D>& other) {
          ForComponents(self, other, [&](Component& c) {
            if (enter)
              c.OnTriggerEnter2D(*other);
            else
              c.OnTriggerExit2D(*other);
          });
        };
        if (!e.onlyB)
          if (Collider2D* a = e.a.Get()) call(*a, e.b);
        if (Collider2D* b = e.b.Get()) call(*b, e.a);
        break;
      }
    }
  }
  // Cuts the queue back to where this call began, so a nested delivery leaves the outer loop's
  // events untouched.
  events_.erase(events_.begin() + static_cast<std::ptrdiff_t>(first), events_.end());
}

// --- queries ---------------------------------------------------------------------------

RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                   std::uint32_t layerMask) {
  RaycastHit2D best;
  Vec2 dir = direction.Normalized();
  // Without a direction, a positive distance or a finite origin, the answer is an empty hit. An
  // infinite distance is accepted and cut on the next line, and the hit's fraction then refers to
  // the cut length.
  if (dir == Vec2{} || !(distance > 0.0f) || !std::isfinite(origin.x) || !std::isfinite(origin.y))
    return best;
  distance = std::min(distance, kMaxCastDistance);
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
    const b2AABB& fat = f->GetAABB(0);
    float tmin = 0.0f, tmax = distance;
    bool miss = false;
    for (int axis = 0; axis < 2 && !miss; ++axis) {
      float o = axis == 0 ? origin.x : origin.y;
      float d = axis == 0 ? dir.x : dir.y;
      float lo = (axis == 0 ? fat.lowerBound.x : fat.lowerBound.y) - radius;
      float hi = (axis == 0 ? fat.upperBound.x : fat.upperBound.y) + radius;
      // The path runs along this axis' slab, so it is either inside for its whole length or never.
      // Dividing by a d of zero could also give NaN.
      if (std::fabs(d) < 1e-9f) {
        miss = o < lo || o > hi;
        continue;
      }
      float t1 = (lo - o) / d, t2 = (hi - o) / d;
      if (t1 > t2) std::swap(t1, t2);
      // Keeps the stretch of the path inside both slabs. From x = 0 along +x with radius 0.5, a
      // box from 4 to 6 gives 3.5 to 6.5; a cast of length 3 cuts the end to 3, which lies before
      // the entry, so it misses.
      tmin = std::max(tmin, t1);
      tmax = std::min(tmax, t2);
      miss = tmin > tmax;
    }
    if (!miss) castScratch_.emplace_back(tmin, f);
  }
  std::sort(castScratch_.begin(), castScratch_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  float bestDistance = distance;
  for (const auto& [entry, f] : castScratch_) {
    // The grown box encloses the shape, so no hit comes before its entry distance. With the list
    // sorted by entry, the remaining fixtures cannot be nearer either.
    if (entry > bestDistance) break;
    Collider2D* c = ColliderOf(f);
    CastResult r = CastCircle(*f, origin, radius, dir, distance, entry <= 0.0f);
    // On equal distances the first hit stays. The check of `best` still lets a first hit at
    // exactly the full distance through.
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

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance,
                                std::uint32_t layerMask) {
  RaycastHit2D best;
  Vec2 dir = direction.Normalized();
  if (dir == Vec2{} || !(distance > 0.0f) || !std::isfinite(origin.x) || !std::isfinite(origin.y))
    return best;
  distance = std::min(distance, kMaxCastDistance);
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
      // Returning the fraction shortens the ray to this hit, so any later report is nearer and the
      // last one stored is the closest. Box2D reports no hit on a shape the ray starts inside,
      // unlike CircleCast, which returns one at distance 0.
      return fr;
    }
  } cb;
  cb.mask = layerMask;
  world_->RayCast(&cb, ToB2(origin), ToB2(origin + dir * distance));
  if (!cb.fixture) return best;
  Collider2D* c = ColliderOf(cb.fixture);
  best.collider = c;
  best.rigidbody = c->attached_;
  best.point = FromB2(cb.point);
  // A ray has no radius, so its centre at the hit is the hit point itself.
  best.centroid = best.point;
  best.normal = FromB2(cb.normal);
  best.fraction = cb.fraction;
  best.distance = cb.fraction * distance;
  return best;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return nullptr;
  b2AABB box;
  // A tiny box is enough to find candidates; TestPoint then decides on the exact point.
  box.lowerBound.Set(point.x - 1e-4f, point.y - 1e-4f);
  box.upperBound.Set(point.x + 1e-4f, point.y + 1e-4f);
  queryScratch_.clear();
  Gather gather(queryScratch_);
  world_->QueryAABB(&gather, box);
  Collider2D* best = nullptr;
  for (b2Fixture* f : queryScratch_) {
    Collider2D* c = ColliderOf(f);
    if (!c || !InMask(*c, layerMask) || !f->GetBody()->IsEnabled()) continue;
    if (!f->TestPoint(ToB2(point))) continue;
    // The collider whose fixtures were built last wins, which is also the last entry
    // OverlapPointAll would return for the same point and mask.
    if (!best || c->worldOrder_ > best->worldOrder_) best = c;
  }
  return best;
}

void Physics2D::OverlapPointAll(Vec2 point, std::uint32_t layerMask,
                                std::vector<Collider2D*>& out) {
  // Cleared before the check, so a point that is not finite gives an empty list and not the
  // caller's old contents.
  out.clear();
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;
  b2AABB box;
  box.lowerBound.Set(point.x - 1e-4f, point.y - 1e-4f);
  box.upperBound.Set(point.x + 1e-4f, point.y + 1e-4f);
  queryScratch_.clear();
  Gather gather(queryScratch_);
  world_->QueryAABB(&gather, box);
  for (b2Fixture* f : queryScratch_) {
    Collider2D* c = ColliderOf(f);
    if (!c || !InMask(*c, layerMask) || !f->GetBody()->IsEnabled()) continue;
    if (!f->TestPoint(ToB2(point))) continue;
    // A collider of several fixtures counts once.
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  // Oldest build first. This gives a fixed order where the query's own order depends on Box2D's
  // tree.
  std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) {
    return a->worldOrder_ < b->worldOrder_;
  });
}

}  // namespace engine
