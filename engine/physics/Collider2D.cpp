/*
 * Turns a collider into Box2D fixtures and keeps them matched to its object. Enabling it registers
 * it with Physics2D, which calls Attach to pick a body: that of the nearest Rigidbody2D up the
 * parents, or a static one the collider owns. CreateFixtures has BuildShapes hand its shapes to a
 * sink and records the pose and scale used; before a world step, Sync compares these with the
 * transform and moves or rebuilds what differs. Detach undoes Attach and must run while physics_
 * is still set.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// Nearest body in the object's parents (itself first) that is in the world.
Rigidbody2D* FindBody(GameObject& object) {
  for (GameObject* o = &object; o; o = o->Parent())
    if (auto* rb = o->GetComponent<Rigidbody2D>(); rb && rb->Body()) return rb;
  return nullptr;
}

b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}

// Shared by every world, so ranks never repeat within a run; engines may live on other threads.
std::atomic<std::uint64_t> nextCreationOrder{0};

}  // namespace

// Counting starts at 1, which leaves 0 free to stand for a collider that is gone when trigger
// events are sorted.
Collider2D::Collider2D() : creationOrder_(++nextCreationOrder) {}

Collider2D::~Collider2D() {
  // Without notice: no exit events are queued for a collider that is already being destroyed.
  if (physics_) physics_->RemoveCollider(*this, false);
}

void Collider2D::SetOffset(Vec2 offset) {
  if (offset_ == offset) return;
  offset_ = offset;
  Rebuild();
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  if (!InWorld()) return;
  // A fixture takes its sensor flag from isTrigger_ when it is made, so changing the kind means
  // making the fixtures anew.
  DestroyFixtures();
  // Contacts of the old kind end; the new kind begins afresh.
  size_t first = physics_->events_.Size();
  physics_->DropTriggerPairs(*this, true);
  CreateFixtures();
  physics_->DeliverNew(first);
}

void Collider2D::SetMaterial(const PhysicsMaterial2D& material) {
  material_ = material;
  for (b2Fixture* f : fixtures_) {
    f->SetFriction(material.friction);
    f->SetRestitution(material.bounciness);
  }
  // The material is kept even without a body, and CreateFixtures applies it later.
  if (!body_) return;
  // Touching contacts keep the mix made when they began unless told otherwise.
  for (b2ContactEdge* ce = body_->GetContactList(); ce; ce = ce->next) {
    b2Contact* c = ce->contact;
    auto* a = reinterpret_cast<Collider2D*>(c->GetFixtureA()->GetUserData().pointer);
    auto* b = reinterpret_cast<Collider2D*>(c->GetFixtureB()->GetUserData().pointer);
    // The body's contact list also holds contacts of other colliders that share the body; those
    // keep their mix.
    if (a == this || b == this) {
      c->ResetFriction();
      c->ResetRestitution();
    }
  }
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint(ToB2(worldPoint))) return true;
  return false;
}

Rect Collider2D::Bounds() const {
  // Outside the world there is no shape to measure, so the result is an empty rectangle at the
  // object's position.
  if (fixtures_.empty()) {
    Vec2 p = transform().Position();
    return {p.x, p.y, 0.0f, 0.0f};
  }
  b2AABB box;
  fixtures_[0]->GetShape()->ComputeAABB(&box, body_->GetTransform(), 0);
  for (size_t i = 1; i < fixtures_.size(); ++i) {
    b2AABB more;
    fixtures_[i]->GetShape()->ComputeAABB(&more, body_->GetTransform(), 0);
    box.Combine(more);
  }
  // Box2D pads polygons with a thin skin; the bounds are those of the shape itself.
  float skin = fixtures_[0]->GetShape()->GetType() == b2Shape::e_polygon ? b2_polygonRadius : 0.0f;
  // A box 1 wide centred on 0 with a skin of 0.01 is reported as -0.51 to 0.51; adding the skin to
  // the corner and taking it twice from the size gives -0.5 and 1.0 again.
  return {box.lowerBound.x + skin, box.lowerBound.y + skin,
          box.upperBound.x - box.lowerBound.x - 2.0f * skin,
          box.upperBound.y - box.lowerBound.y - 2.0f * skin};
}

void Collider2D::OnEnable() {
  engine().physics.AddCollider(*this);
}

void Collider2D::OnDisable() {
  if (physics_) physics_->RemoveCollider(*this, true);
}

// The body stays and only the fixtures are replaced. The collider gets a new worldOrder_ on the
// way, so it moves to the top for OverlapPoint.
void Collider2D::Rebuild() {
  if (!InWorld()) return;
  DestroyFixtures();
  CreateFixtures();
}

void Collider2D::Attach() {
  if (!physics_ || body_) return;
  attached_ = FindBody(gameObject());
  if (attached_) {
    body_ = attached_->Body();
    ownsBody_ = false;
    // RemoveBody walks this list to release the colliders before the body goes.
    attached_->attached_.push_back(this);
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    Vec2 p = transform().Position();
    def.position = ToB2(p);
    def.angle = transform().Rotation() * kDeg2Rad;
    body_ = physics_->World().CreateBody(&def);
    ownsBody_ = true;
  }
  CreateFixtures();
}

// Leaves physics_ and the trigger pairs alone; RemoveCollider deals with those. The fixtures go
// first, so ApplyMass works on what remains on a shared body.
void Collider2D::Detach() {
  DestroyFixtures();
  if (ownsBody_ && body_) {
    physics_->World().DestroyBody(body_);
  } else if (attached_) {
    auto& list = attached_->attached_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    attached_->ApplyMass();
  }
  body_ = nullptr;
  attached_ = nullptr;
  ownsBody_ = false;
}

void Collider2D::CreateFixtures() {
  if (!body_) return;
  const Transform& t = transform();
  Vec2 scale = t.LossyScale();
  builtScale_ = scale;

  // The frame of the shapes inside the body: identity unless the collider sits on a child of
  // the body's object.
  Vec2 relPos;
  float relRot = 0.0f;
  if (attached_ && &attached_->gameObject() != &gameObject()) {
    const Transform& bt = attached_->transform();
    // The world offset is turned back by the body's rotation. With the body at (2,0) turned 90
    // degrees and the collider at (2,3), the offset (0,3) becomes (3,0) in the body's frame.
    relPos = (t.Position() - bt.Position()).Rotated(-bt.Rotation());
    relRot = t.Rotation() - bt.Rotation();
    builtPosition_ = relPos;
    builtRotation_ = relRot;
  } else {
    builtPosition_ = t.Position();
    builtRotation_ = t.Rotation();
    // A body of its own goes where the object is now: a rebuild records this pose as done, so
    // a move or turn made since the last step would otherwise never reach the body.
    if (ownsBody_) {
      const b2Vec2 at = body_->GetPosition();
      const float angle = builtRotation_ * kDeg2Rad;
      if (at.x != builtPosition_.x || at.y != builtPosition_.y || body_->GetAngle() != angle)
        body_->SetTransform(ToB2(builtPosition_), angle);
    }
  }

  // Receives shapes in the collider's own frame and adds them to the body in the body's frame.
  // CreateFixture clones the shape it is given, so the moved copies may live on the stack.
  struct Sink final : ShapeSink {
    Collider2D* self;
    Vec2 pos;
    float rot;
    void Add(const b2Shape& shape) override {
      b2FixtureDef def;
      def.density = 1.0f;
      def.friction = self->material_.friction;
      def.restitution = self->material_.bounciness;
      def.restitutionThreshold = self->physics_->BounceThreshold();
      def.isSensor = self->isTrigger_;
      def.userData.pointer = reinterpret_cast<uintptr_t>(self);
      if (pos == Vec2{} && rot == 0.0f) {
        def.shape = &shape;
        self->fixtures_.push_back(self->body_->CreateFixture(&def));
        return;
      }
      b2Transform xf(ToB2(pos), b2Rot(rot * kDeg2Rad));
      if (shape.GetType() == b2Shape::e_circle) {
        b2CircleShape c = static_cast<const b2CircleShape&>(shape);
        c.m_p = b2Mul(xf, c.m_p);
        def.shape = &c;
        self->fixtures_.push_back(self->body_->CreateFixture(&def));
      } else {
        b2PolygonShape p = static_cast<const b2PolygonShape&>(shape);
        for (int i = 0; i < p.m_count; ++i) {
          p.m_vertices[i] = b2Mul(xf, p.m_vertices[i]);
          // Normals are directions: they turn with the frame but must not be shifted by its
          // position.
          p.m_normals[i] = b2Mul(xf.q, p.m_normals[i]);
        }
        p.m_centroid = b2Mul(xf, p.m_centroid);
        def.shape = &p;
        self->fixtures_.push_back(self->body_->CreateFixture(&def));
      }
    }
  } sink;
  sink.self = this;
  sink.pos = relPos;
  sink.rot = relRot;
  BuildShapes(scale, sink);
  // Physics2D breaks ties between overlapping colliders by this number: the latest built wins.
  worldOrder_ = ++physics_->enterCounter_;
  if (!(attached_ && attached_->IsSwept())) physics_->ShapesChanged();
  // Once, after the last shape is in, so the mass covers the whole collider.
  if (attached_) attached_->ApplyMass();
}

// Destroying a fixture makes Box2D end its contacts, which lowers the counts of its trigger pairs.
// The pointers are dead afterwards, hence the clear.
void Collider2D::DestroyFixtures() {
  if (body_)
    for (b2Fixture* f : fixtures_)
      body_->DestroyFixture(f);
  if (!fixtures_.empty() && physics_ && !(attached_ && attached_->IsSwept()))
    physics_->ShapesChanged();
  fixtures_.clear();
}

void Collider2D::Sync() {
  if (!body_) {
    // Lost its body with a Rigidbody2D that left; join whatever holds it now.
    if (IsActiveAndEnabled()) Attach();
    return;
  }
  const Transform& t = transform();
  // Scale is baked into the shapes, so moving the body cannot express a change of it.
  if (t.LossyScale() != builtScale_) {
    Rebuild();
    return;
  }
  if (ownsBody_) {
    Vec2 p = t.Position();
    float r = t.Rotation();
    if (p != builtPosition_ || r != builtRotation_) {
      body_->SetTransform(ToB2(p), r * kDeg2Rad);
      physics_->ShapesChanged();
      builtPosition_ = p;
      builtRotation_ = r;
    }
  } else if (attached_ && &attached_->gameObject() != &gameObject()) {
    const Transform& bt = attached_->transform();
    Vec2 relPos = (t.Position() - bt.Position()).Rotated(-bt.Rotation());
    float relRot = t.Rotation() - bt.Rotation();
    // The relative pose is recomputed from world values and picks up rounding as the body moves.
    // Without the tolerance, that noise would rebuild the fixtures step after step.
    if (Vec2::Distance(relPos, builtPosition_) > 1e-5f ||
        std::fabs(relRot - builtRotation_) > 1e-4f)
      Rebuild();
  }
}

}  // namespace engine
