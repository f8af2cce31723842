#pragma once

#include <memory>

#include "engine/core/Object.h"

namespace engine {

// A non-owning pointer to a scene object that reads as null once the object is destroyed.
// Anything that outlives the object it points at (callbacks, routines, tweens) holds one.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}     // NOLINT(google-explicit-constructor)
  Ref(T* ptr) : ptr_(ptr) {  // NOLINT(google-explicit-constructor)
    if (ptr_) life_ = ptr_->Life();
  }
  Ref(T& obj) : Ref(&obj) {}  // NOLINT(google-explicit-constructor)
  template <class U>
  Ref(const Ref<U>& other)  // NOLINT(google-explicit-constructor)
      : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return (ptr_ && life_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  // Identity, not liveness: two Refs to the same (possibly dead) object are equal.
  bool operator==(const Ref& o) const { return ptr_ == o.ptr_; }
  bool operator==(const T* p) const { return ptr_ == p; }
  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<const LifeToken> life_;
};

}  // namespace engine
