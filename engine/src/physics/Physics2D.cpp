/*
 * Owns the Box2D world and drives each step: poses go from the components into Box2D, the world
 * steps, the poses come back, and swept motion and trigger pairs then add their events. While
 * stepping_ is set, events only collect in events_; handlers run after it is cleared. Registered
 * bodies, colliders and joints point back at this world, so the destructor cuts those links.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include "engine/physics/Box2DGlue.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SweptMotion.h"
#include "engine/scene/GameObject.h"

// The world itself: its settings, the layers' collision matrix and the step. Registration,
// trigger pairs, contact delivery and queries live in files of their own beside this one.

namespace engine {

using box2d_glue::FromB2;
using box2d_glue::ToB2;

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

}  // namespace

Physics2D::Physics2D()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      listener_(std::make_unique<ContactListener>(*this)),
      swept_(std::make_unique<SweptMotion>(*this)) {
  world_->SetContactListener(listener_.get());
  world_->SetContactFilter(listener_.get());
  world_->SetDestructionListener(listener_.get());
  // A default definition is a static body at the origin. Hinges without a connected body attach to
  // it.
  b2BodyDef ground;
  ground_ = world_->CreateBody(&ground);
  layerMasks_.fill(kAllLayers);
  queryScratch_.reserve(256);
  castScratch_.reserve(64);
}

Physics2D::~Physics2D() {
  // Components normally leave with their scenes first; cut any that did not.
  for (Rigidbody2D* rb : bodies_) {
    rb->physics_ = nullptr;
    rb->body_ = nullptr;
  }
  for (Collider2D* c : colliders_) {
    c->physics_ = nullptr;
    c->body_ = nullptr;
    c->attached_ = nullptr;
    c->fixtures_.clear();
  }
  for (HingeJoint2D* j : joints_) {
    // With physics_ null, a joint component that outlives the world skips RemoveJoint in its
    // destructor.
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
  // Negative and NaN speeds become 0. The loop then updates the fixtures that already exist.
  bounceThreshold_ = speed > 0.0f ? speed : 0.0f;
  for (Collider2D* c : colliders_)
    for (b2Fixture* f : c->fixtures_)
      f->SetRestitutionThreshold(bounceThreshold_);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return;
  // Both rows change so the matrix stays symmetric: ignoring layers 3 and 5 clears bit 5 in row 3
  // and bit 3 in row 5.
  std::uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
  if (ignore) {
    layerMasks_[static_cast<size_t>(layerA)] &= ~bitB;
    layerMasks_[static_cast<size_t>(layerB)] &= ~bitA;
  } else {
    layerMasks_[static_cast<size_t>(layerA)] |= bitB;
    layerMasks_[static_cast<size_t>(layerB)] |= bitA;
  }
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
  // The masks keep index and shift within 0 to 31, so layer 33 is read as layer 1.
  return (layerMasks_[static_cast<size_t>(a) & 31u] >> (static_cast<unsigned>(b) & 31u)) & 1u;
}

bool Physics2D::ShouldCollide(const Collider2D& a, const Collider2D& b) const {
  return LayersCollide(a.gameObject().Layer(), b.gameObject().Layer());
}

// Box2D keeps its filter decision for contacts that exist, so they must be flagged to be asked
// about again after the matrix changes.
void Physics2D::Refilter() {
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
      f->Refilter();
}

void Physics2D::DropTriggerPairs(Collider2D& collider, bool notify) {
  triggerPairs_.Drop(collider, notify, events_);
}

void Physics2D::ShapesChanged() {
  swept_->ShapesChanged();
}
void Physics2D::SweptBodiesChanged() {
  swept_->BodiesChanged();
}

void Physics2D::DeliverNew(size_t first) {
  // During a step new events wait for the delivery at its end; otherwise those from first onwards
  // go out at once.
  if (!stepping_) events_.DeliverFrom(first);
}

void Physics2D::Step(float dt) {
  // A zero, negative or NaN dt moves nothing and delivers nothing.
  if (!(dt > 0.0f)) return;
  stepping_ = true;
  for (Rigidbody2D* rb : bodies_)
    rb->PushPose(dt);
  // Index loop: a collider that finds its body again may not grow the list, but be safe.
  for (size_t i = 0; i < colliders_.size(); ++i)
    colliders_[i]->Sync();
  // Hinges that found a body missing, or lost their joint with one, get another try before the
  // world moves.
  for (HingeJoint2D* j : joints_)
    if (!j->joint_) j->TryCreate();

  swept_->BeginStep();

  world_->Step(dt, kVelocityIterations, kPositionIterations);

  for (Rigidbody2D* rb : bodies_)
    rb->PullPose();
  swept_->Step(dt, events_);
  OverlapPass();
  triggerPairs_.Update(events_);
  // Cleared before delivery, so that events raised by a handler go out through DeliverNew instead
  // of waiting.
  stepping_ = false;
  events_.DeliverFrom(0);
}

}  // namespace engine
