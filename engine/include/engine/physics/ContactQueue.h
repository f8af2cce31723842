#pragma once

// Contacts found while Box2D steps wait here: Box2D forbids changing the world from its
// callbacks, and game handlers destroy and disable things. They reach the components of both
// objects once the step is over, or at once when a collider leaves between steps.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider2D;

enum class ContactEventKind : std::uint8_t { CollisionEnter, TriggerEnter, TriggerExit };

struct PendingEvent {
  ContactEventKind kind;
  bool onlyB;  // the exit of a collider that left the world goes to the other side only
  Ref<Collider2D> a;
  Ref<Collider2D> b;
  int pointCount;
  std::array<Vec2, 2> points;
  std::array<float, 2> separations;
  Vec2 normal;  // from a towards b
  Vec2 velocityA;
  Vec2 velocityB;
};

class ContactQueue {
 public:
  ContactQueue() { events_.reserve(256); }

  size_t Size() const { return events_.size(); }
  void Push(PendingEvent&& e) { events_.push_back(std::move(e)); }
  // The events queued from index `first` on, to reorder them.
  std::span<PendingEvent> From(size_t first) {
    return std::span<PendingEvent>(events_).subspan(first);
  }
  // Delivers the events queued from index `first` on, then drops them. Handlers may queue
  // and deliver more meanwhile.
  void DeliverFrom(size_t first);

 private:
  std::vector<PendingEvent> events_;
};

}  // namespace engine
