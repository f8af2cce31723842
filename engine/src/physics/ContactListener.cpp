/*
 * Decides which fixture pairs Box2D may bring together and turns its contact callbacks into
 * records for the world. Solid contacts become CollisionEnter events, while contacts with a sensor
 * are passed to triggerPairs_ at their beginning and end. The SayGoodbye calls clear the pointers
 * components hold to joints and fixtures that Box2D destroys.
 */
#include "engine/physics/ContactListener.h"

#include <algorithm>
#include <utility>

#include "engine/physics/Box2DGlue.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

using box2d_glue::ColliderOf;
using box2d_glue::FromB2;

namespace {
// A swept body counts only while it is dynamic; with any other body type its solid contacts stay
// with Box2D.
bool SweptOf(const Collider2D* c) {
  const Rigidbody2D* rb = c->AttachedRigidbody();
  return rb && rb->SweptMotion() && rb->BodyType() == RigidbodyType2D::Dynamic;
}
}  // namespace

bool Physics2D::ContactListener::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  Collider2D* ca = ColliderOf(a);
  Collider2D* cb = ColliderOf(b);
  if (!ca || !cb) return false;
  // Swept bodies meet solid shapes in the world's own step; Box2D only pairs their triggers.
  if (!a->IsSensor() && !b->IsSensor() && (SweptOf(ca) || SweptOf(cb))) return false;
  return physics_.ShouldCollide(*ca, *cb);
}

void Physics2D::ContactListener::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* ca = ColliderOf(fa);
  Collider2D* cb = ColliderOf(fb);
  if (!ca || !cb || ca == cb) return;
  if (fa->IsSensor() || fb->IsSensor()) {
    physics_.triggerPairs_.BeginContact(ca, cb);
    return;
  }
  // The contact belongs to Box2D and may be gone by delivery, so its points and separations are
  // copied out now.
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  int count = contact->GetManifold()->pointCount;
  PendingEvent e{};
  e.kind = ContactEventKind::CollisionEnter;
  e.onlyB = false;
  e.a = ca;
  e.b = cb;
  e.pointCount = std::min(count, 2);
  for (int i = 0; i < e.pointCount; ++i) {
    e.points[static_cast<size_t>(i)] = FromB2(wm.points[i]);
    e.separations[static_cast<size_t>(i)] = wm.separations[i];
  }
  // Box2D's normal points from A to B; delivery flips it for side A.
  e.normal = FromB2(wm.normal);
  // Box2D reports a new contact before solving it, so these are the approach velocities, not those
  // after the bounce.
  e.velocityA = FromB2(fa->GetBody()->GetLinearVelocity());
  e.velocityB = FromB2(fb->GetBody()->GetLinearVelocity());
  physics_.events_.Push(std::move(e));
}

void Physics2D::ContactListener::EndContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  // Solid contacts record no exit, so only sensor contacts need their end passed on.
  if (!fa->IsSensor() && !fb->IsSensor()) return;
  Collider2D* ca = ColliderOf(fa);
  Collider2D* cb = ColliderOf(fb);
  if (!ca || !cb) return;
  physics_.triggerPairs_.EndContact(ca, cb);
}

void Physics2D::ContactListener::SayGoodbye(b2Joint* joint) {
  if (auto* hinge = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer))
    hinge->joint_ = nullptr;
}

void Physics2D::ContactListener::SayGoodbye(b2Fixture* fixture) {
  if (Collider2D* c = ColliderOf(fixture)) {
    // Box2D calls this for fixtures that go down with their body, not for a direct DestroyFixture.
    auto& list = c->fixtures_;
    list.erase(std::remove(list.begin(), list.end(), fixture), list.end());
  }
}

}  // namespace engine
