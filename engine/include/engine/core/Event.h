#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Object.h"

namespace engine {

// Identity of a subscription: which object and which member function (or which key).
// Two handlers with the same identity are "equal" for Remove.
struct HandlerId {
  const void* target = nullptr;
  std::array<unsigned char, 16> fn{};

  bool operator==(const HandlerId&) const = default;

  template <class C, class M>
  static HandlerId Member(const C* obj, M method) {
    static_assert(sizeof(M) <= 16, "member function pointer too large");
    HandlerId id;
    id.target = obj;
    std::memcpy(id.fn.data(), &method, sizeof(M));
    return id;
  }
  // A callable identified by an address the caller owns (usually `this` plus a tag).
  static HandlerId Key(const void* key, unsigned tag = 0) {
    HandlerId id;
    id.target = key;
    std::memcpy(id.fn.data(), &tag, sizeof(tag));
    id.fn[15] = 0xff;  // never equal to a member-function id
    return id;
  }
};

// A multicast list of callbacks. Add appends; Remove takes out the last equal entry; Invoke
// calls a snapshot of the list in order, so handlers may add or remove while it runs. A handler
// whose object (a scene Object) has been destroyed is skipped; one that throws is reported
// (CallbackGuard) and the next handler runs.
template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  template <class C>
  void Add(C* obj, void (C::*method)(Args...)) {
    Push(
        HandlerId::Member(obj, method), [obj, method](Args... a) { (obj->*method)(a...); },
        LifeOf(obj));
  }
  template <class C>
  void Remove(C* obj, void (C::*method)(Args...)) {
    Erase(HandlerId::Member(obj, method));
  }
  void Add(HandlerId id, Fn fn) { Push(id, std::move(fn), nullptr); }
  // Same as above, but the handler is skipped once `owner` is destroyed.
  void Add(HandlerId id, const Object& owner, Fn fn) { Push(id, std::move(fn), owner.Life()); }
  void Remove(HandlerId id) { Erase(id); }

  void Invoke(Args... args) const { InvokeAs("event handler", args...); }
  // Invoke, with the handlers' failures named as `kind` callbacks.
  void InvokeAs(const char* kind, Args... args) const {
    if (!list_) return;
    // Holding the shared list keeps this snapshot alive even if a handler changes the list.
    std::shared_ptr<const List> snapshot = list_;
    for (const Entry& e : *snapshot) {
      if (e.life && !e.life->alive) continue;
      CallbackGuard::Run({kind}, [&] { e.fn(args...); });
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

  // Replaces this list with the subscribers `other` has right now.
  void CopyFrom(const Event& other) { list_ = other.list_; }
  void Clear() { list_.reset(); }
  size_t Count() const { return list_ ? list_->size() : 0; }
  bool Empty() const { return Count() == 0; }
  bool Contains(HandlerId id) const {
    if (!list_) return false;
    for (const Entry& e : *list_)
      if (e.id == id) return true;
    return false;
  }

 private:
  struct Entry {
    HandlerId id;
    Fn fn;
    std::shared_ptr<const LifeToken> life;
  };
  using List = std::vector<Entry>;

  template <class C>
  static std::shared_ptr<const LifeToken> LifeOf(const C* obj) {
    if constexpr (std::is_base_of_v<Object, C>) {
      return obj ? obj->Life() : nullptr;
    } else {
      return nullptr;
    }
  }
  // Copy on write: an Invoke in progress keeps iterating its own snapshot.
  void Push(HandlerId id, Fn fn, std::shared_ptr<const LifeToken> life) {
    auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
    next->push_back(Entry{id, std::move(fn), std::move(life)});
    list_ = std::move(next);
  }
  void Erase(HandlerId id) {
    if (!list_) return;
    for (size_t i = list_->size(); i-- > 0;) {
      if ((*list_)[i].id == id) {
        if (list_.use_count() == 1) {
          // No Invoke holds this list: taken out in place, with no allocation that could
          // fail in a destructor's Remove. (The list was made non-const by Push.)
          List& own = const_cast<List&>(*list_);
          own.erase(own.begin() + static_cast<std::ptrdiff_t>(i));
          return;
        }
        auto next = std::make_shared<List>(*list_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        list_ = std::move(next);
        return;
      }
    }
  }

  std::shared_ptr<const List> list_;
};

}  // namespace engine
