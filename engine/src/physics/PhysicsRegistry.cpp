// Registration: components enter and leave the world through these, which keep the lists the
// step walks and move colliders between bodies as bodies come and go.

#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Puts `item` at the end of `list` with its index_, in this world; false when it is in a world
// already.
template <class T>
bool Physics2D::Enlist(std::vector<T*>& list, T& item) {
  if (item.physics_) return false;
  item.physics_ = this;
  item.index_ = static_cast<int>(list.size());
  list.push_back(&item);
  return true;
}

void Physics2D::AddBody(Rigidbody2D& rb) {
  if (!Enlist(bodies_, rb)) return;
  rb.CreateBody();
  // Colliders already in the world below this body move onto it.
  std::vector<Collider2D*> found;
  rb.gameObject().GetComponentsInChildren(found);
  for (Collider2D* c : found) {
    if (!c->physics_ || c->attached_ == &rb) continue;
    Rigidbody2D* nearest = nullptr;
    for (GameObject* o = &c->gameObject(); o && !nearest; o = o->Parent())
      if (auto* r = o->GetComponent<Rigidbody2D>(); r && r->Body()) nearest = r;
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
  orphans.swap(rb.attached_);
  for (Collider2D* c : orphans) {
    c->DestroyFixtures();
    c->body_ = nullptr;
    c->attached_ = nullptr;
  }
  rb.DestroyBody();
  SwapRemove(bodies_, rb);
  // Colliders that stay become static (or join a body further up); the others leave with
  // their own OnDisable.
  for (Collider2D* c : orphans)
    if (c->physics_ && c->IsActiveAndEnabled()) c->Attach();
}

void Physics2D::AddCollider(Collider2D& c) {
  if (Enlist(colliders_, c)) c.Attach();
}

void Physics2D::RemoveCollider(Collider2D& c, bool notify) {
  if (c.physics_ != this) return;
  c.Detach();
  size_t first = events_.Size();
  triggerPairs_.Drop(c, notify, events_);
  SwapRemove(colliders_, c);
  // At once, while the leaving collider is still alive for the handlers to look at.
  if (notify && !stepping_) events_.DeliverFrom(first);
}

void Physics2D::AddJoint(HingeJoint2D& j) {
  if (Enlist(joints_, j)) j.TryCreate();
}

void Physics2D::RemoveJoint(HingeJoint2D& j) {
  if (j.physics_ != this) return;
  j.DestroyJoint();
  SwapRemove(joints_, j);
}

}  // namespace engine
