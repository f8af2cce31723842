#include "engine/physics/TriggerPairs.h"

#include <algorithm>
#include <span>
#include <utility>

#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactQueue.h"

namespace engine {

namespace {

// Pairs are found in Box2D's order and shuffled by removals: the trigger events go out by
// the creation order of their colliders instead.
void SortByCreationOrder(std::span<PendingEvent> events) {
  auto key = [](const PendingEvent& e) {
    const Collider2D* a = e.a.Get();
    const Collider2D* b = e.b.Get();
    return std::pair(a ? a->CreationOrder() : 0, b ? b->CreationOrder() : 0);
  };
  std::sort(events.begin(), events.end(),
            [&key](const PendingEvent& x, const PendingEvent& y) { return key(x) < key(y); });
}

PendingEvent TriggerEvent(ContactEventKind kind, Collider2D* a, Collider2D* b) {
  PendingEvent e{};
  e.kind = kind;
  e.a = a;
  e.b = b;
  return e;
}

}  // namespace

TriggerPairs::Pair& TriggerPairs::FindOrAdd(Collider2D* a, Collider2D* b) {
  // The older collider is side a: it hears the pair's enter and exit first, the same way in
  // every run (addresses differ from run to run).
  if (b->CreationOrder() < a->CreationOrder()) std::swap(a, b);
  for (Pair& p : pairs_)
    if (p.a == a && p.b == b) return p;
  pairs_.push_back({a, b, 0, false, false});
  return pairs_.back();
}

void TriggerPairs::RemoveAt(size_t i) {
  pairs_[i] = pairs_.back();
  pairs_.pop_back();
}

void TriggerPairs::EndContact(const Collider2D* a, const Collider2D* b) {
  for (Pair& p : pairs_)
    if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) {
      if (p.box2dContacts > 0) p.box2dContacts--;
      return;
    }
}

void TriggerPairs::Update(ContactQueue& events) {
  const size_t first = events.Size();
  for (size_t i = 0; i < pairs_.size();) {
    Pair& p = pairs_[i];
    bool touching = p.box2dContacts > 0 || p.overlapping;
    p.overlapping = false;
    if (touching) {
      if (!p.reported) {
        p.reported = true;
        events.Push(TriggerEvent(ContactEventKind::TriggerEnter, p.a, p.b));
      }
      ++i;
      continue;
    }
    if (p.reported) events.Push(TriggerEvent(ContactEventKind::TriggerExit, p.a, p.b));
    RemoveAt(i);
  }
  SortByCreationOrder(events.From(first));
}

void TriggerPairs::Drop(Collider2D& c, bool notify, ContactQueue& events) {
  const size_t first = events.Size();
  for (size_t i = 0; i < pairs_.size();) {
    Pair& p = pairs_[i];
    if (p.a != &c && p.b != &c) {
      ++i;
      continue;
    }
    if (p.reported && notify) {
      PendingEvent e = TriggerEvent(ContactEventKind::TriggerExit, &c, p.a == &c ? p.b : p.a);
      e.onlyB = true;
      events.Push(std::move(e));
    }
    RemoveAt(i);
  }
  SortByCreationOrder(events.From(first));
}

}  // namespace engine
