#pragma once

#include <functional>
#include <utility>

#include "engine/core/Event.h"

namespace engine {

// The listener list of a widget (a button's onClick, a slider's onValueChanged). Screens add
// one listener when they open and remove them all when they close, whoever added them.
template <class... Args>
class UiEvent {
 public:
  using Fn = std::function<void(Args...)>;

  UiEvent() = default;
  UiEvent(const UiEvent&) = delete;
  UiEvent& operator=(const UiEvent&) = delete;

  void AddListener(Fn fn) { event_.Add(HandlerId::Key(this, ++serial_), std::move(fn)); }
  // Skipped once `owner` is destroyed, so a listener never reaches into a dead object.
  void AddListener(const Object& owner, Fn fn) {
    event_.Add(HandlerId::Key(this, ++serial_), owner, std::move(fn));
  }
  void RemoveAllListeners() { event_.Clear(); }
  size_t ListenerCount() const { return event_.Count(); }
  void Invoke(Args... args) const { event_.InvokeAs("UI listener", args...); }

 private:
  Event<Args...> event_;
  unsigned serial_ = 0;
};

}  // namespace engine
