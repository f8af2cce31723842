#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// The handlers an owner has added to other objects' events, taken out again when the list is
// cleared or destroyed. Adding through the list adds to the event at once and records the
// handler's identity; Clear removes each recorded handler with the event's own Remove (the last
// equal entry), newest first, so a handler added twice through the list is removed twice and
// a handler the owner added directly is left alone.
//
// The events must outlive the list: keep it as a member of the object that subscribes, and
// subscribe only to events of objects that live at least as long (on a scene, the scene's own
// components). An Invoke in progress is not disturbed by a Clear inside one of its handlers.
class Subscriptions {
 public:
  Subscriptions() = default;
  ~Subscriptions() { Clear(); }
  Subscriptions(const Subscriptions&) = delete;
  Subscriptions& operator=(const Subscriptions&) = delete;

  template <class C, class... Args>
  void Add(Event<Args...>& event, C* obj, void (C::*method)(Args...)) {
    Reserve();
    event.Add(obj, method);
    Record(event, HandlerId::Member(obj, method));
  }
  template <class... Args>
  void Add(Event<Args...>& event, HandlerId id, typename Event<Args...>::Fn fn) {
    Reserve();
    event.Add(id, std::move(fn));
    Record(event, id);
  }
  // Same as above, but the handler is skipped once `owner` is destroyed.
  template <class... Args>
  void Add(Event<Args...>& event, HandlerId id, const Object& owner,
           typename Event<Args...>::Fn fn) {
    Reserve();
    event.Add(id, owner, std::move(fn));
    Record(event, id);
  }

  // Removes every recorded handler, newest first; the list can be used again afterwards.
  void Clear() {
    // Taken out first: a Remove may run code (a handler's destructor) that adds to the list.
    std::vector<Entry> entries;
    entries.swap(entries_);
    for (size_t i = entries.size(); i-- > 0;) {
      // Clear runs in destructors: a Remove that cannot copy a list being invoked (out of
      // memory) is reported and the rest still go.
      try {
        entries[i].remove(entries[i].event, entries[i].id);
      } catch (...) {
        CallbackGuard::ReportCurrent();
      }
    }
  }
  size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }

 private:
  struct Entry {
    void* event;
    void (*remove)(void* event, const HandlerId& id);
    HandlerId id;
  };

  // Room for one more entry before the event is touched, so a handler is never left added
  // but unrecorded.
  void Reserve() {
    if (entries_.size() == entries_.capacity())
      entries_.reserve(entries_.empty() ? 8 : 2 * entries_.size());
  }
  template <class... Args>
  void Record(Event<Args...>& event, const HandlerId& id) {
    entries_.push_back(
        Entry{&event,
              [](void* e, const HandlerId& h) { static_cast<Event<Args...>*>(e)->Remove(h); }, id});
  }

  std::vector<Entry> entries_;
};

}  // namespace engine
