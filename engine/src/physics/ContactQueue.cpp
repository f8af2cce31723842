#include "engine/physics/ContactQueue.h"

#include "engine/core/CallbackGuard.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Calls `f` on every component of the collider's object while the object stays alive and
// active and `other` stays alive. Index loop: handlers may add components.
template <class F>
void ForComponents(Collider2D& self, const Ref<Collider2D>& other, F&& f) {
  Ref<GameObject> object(&self.gameObject());
  for (size_t k = 0;; ++k) {
    GameObject* go = object.Get();
    if (!go || !go->ActiveInHierarchy() || !other) return;
    const auto& comps = go->Components();
    if (k >= comps.size()) return;
    f(*comps[k]);
  }
}

// Collision enter as one side sees it: the other collider, and the normal pointing away from it.
void DeliverCollision(const PendingEvent& e, bool toA) {
  Collider2D* self = toA ? e.a.Get() : e.b.Get();
  Collider2D* other = toA ? e.b.Get() : e.a.Get();
  if (!self || !other) return;
  Collision2D col;
  col.collider = other;
  col.otherCollider = self;
  col.rigidbody = other->AttachedRigidbody();
  col.otherRigidbody = self->AttachedRigidbody();
  col.contactCount = e.pointCount;
  Vec2 n = toA ? -e.normal : e.normal;  // away from the other collider
  for (int i = 0; i < e.pointCount; ++i) {
    auto k = static_cast<size_t>(i);
    col.contacts[k] = {e.points[k], n, e.separations[k]};
  }
  col.normal = n;
  col.relativeVelocity = toA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
  const Ref<Collider2D>& otherRef = toA ? e.b : e.a;
  ForComponents(*self, otherRef, [&](Component& c) {
    CallbackGuard::Run({"OnCollisionEnter2D", &c}, [&] { c.OnCollisionEnter2D(col); });
  });
}

}  // namespace

void ContactQueue::DeliverFrom(size_t first) {
  // Index loop with a copy of each event: handlers may disable colliders, which queues and
  // delivers more behind this range (and removes it again) before returning here.
  for (size_t i = first; i < events_.size(); ++i) {
    PendingEvent e = events_[i];
    switch (e.kind) {
      case ContactEventKind::CollisionEnter:
        DeliverCollision(e, true);
        DeliverCollision(e, false);
        break;
      case ContactEventKind::TriggerEnter:
      case ContactEventKind::TriggerExit: {
        bool enter = e.kind == ContactEventKind::TriggerEnter;
        auto call = [enter](Collider2D& self, const Ref<Collider2D>& other) {
          ForComponents(self, other, [&](Component& c) {
            if (enter)
              CallbackGuard::Run({"OnTriggerEnter2D", &c}, [&] { c.OnTriggerEnter2D(*other); });
            else
              CallbackGuard::Run({"OnTriggerExit2D", &c}, [&] { c.OnTriggerExit2D(*other); });
          });
        };
        if (!e.onlyB)
          if (Collider2D* a = e.a.Get()) call(*a, e.b);
        if (Collider2D* b = e.b.Get()) call(*b, e.a);
        break;
      }
    }
  }
  events_.erase(events_.begin() + static_cast<std::ptrdiff_t>(first), events_.end());
}

}  // namespace engine
