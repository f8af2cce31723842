#pragma once

// Trigger contacts are kept per pair of colliders, not per Box2D contact: a pair touches while
// any of its fixture pairs touches in Box2D or the overlap pass finds it (Box2D pairs no two
// non-dynamic bodies), and it raises one enter and one exit. The events of one update go out
// in the colliders' creation order, so every run hears them alike.

#include <cstddef>
#include <vector>

namespace engine {

class Collider2D;
class ContactQueue;

class TriggerPairs {
 public:
  TriggerPairs() { pairs_.reserve(128); }

  // Box2D began or ended a touching contact between fixtures of the two colliders.
  void BeginContact(Collider2D* a, Collider2D* b) { FindOrAdd(a, b).box2dContacts++; }
  void EndContact(const Collider2D* a, const Collider2D* b);
  // This step's overlap pass found the two overlapping.
  void MarkOverlapping(Collider2D* a, Collider2D* b) { FindOrAdd(a, b).overlapping = true; }

  // After a step: queues the enters of pairs that began touching and the exits of those that
  // stopped (which are forgotten).
  void Update(ContactQueue& events);
  // Ends the trigger contacts of a collider that leaves the world; with `notify`, the exits
  // owed go to the other sides.
  void Drop(Collider2D& collider, bool notify, ContactQueue& events);

 private:
  struct Pair {
    Collider2D* a;  // the older of the two
    Collider2D* b;
    int box2dContacts;  // touching Box2D contacts (fixture pairs) between the two
    bool overlapping;   // found by this step's overlap pass
    bool reported;      // enter delivered, exit owed
  };

  Pair& FindOrAdd(Collider2D* a, Collider2D* b);
  void RemoveAt(size_t i);

  std::vector<Pair> pairs_;
};

}  // namespace engine
