#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class AsyncOperation;
class Routines;

// Identifies a started routine so that it can be stopped. Copyable; the default is "none".
// A handle of a routine that has ended stays harmless: stopping it does nothing.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  static RoutineHandle None() { return {}; }

  bool IsNone() const { return id_ == 0; }
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const RoutineHandle&) const = default;

 private:
  friend class Routines;
  RoutineHandle(uint32_t slot, uint64_t id) : slot_(slot), id_(id) {}

  uint32_t slot_ = 0;
  uint64_t id_ = 0;
};

// What a routine can wait for with `co_await`:
//   co_await WaitForSeconds{0.5f};          game (scaled) time; frozen while the time scale is 0
//   co_await WaitForSecondsRealtime{0.5f};  real (unscaled) time
//   co_await WaitForNextFrame{};            the routine phase of the next frame
//   co_await WaitForEndOfFrame{};           after this frame's rendering
//   co_await WaitUntil{[&] { return ready; }};   checked once a frame, from the next frame on
//   co_await WaitWhile{[&] { return busy; }};
//   co_await operation;                     an AsyncOperation; goes on at once if already done
//   co_await OtherRoutine();                runs it on the same host and waits for its end
//   co_await WaitForRoutine{handle};        waits until another started routine has ended
// Every wait but an async operation that is already done gives the frame back: a routine never
// resumes in the same routine phase in which it started waiting.
struct WaitForSeconds {
  float seconds = 0.0f;
};
struct WaitForSecondsRealtime {
  float seconds = 0.0f;
};
struct WaitForNextFrame {};
struct WaitForEndOfFrame {};
// g++ 12 destroys a lambda temporary twice when it is made inside a co_await expression and
// owns something (a string, a shared pointer, a Ref). The conditions below refuse such
// temporaries at compile time: name the lambda first (`auto ready = [r] {...};
// co_await WaitUntil{ready};`). The same holds for a lambda passed to a child routine inside
// `co_await Child(...)`. Lambdas that capture only pointers, references or numbers are fine.
template <class F>
concept SafeCondition =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;

struct WaitUntil {
  template <class F>
  explicit WaitUntil(F&& f) : condition(std::forward<F>(f)) {
    static_assert(SafeCondition<F>, "name a lambda that owns captures before co_await");
  }
  std::function<bool()> condition;
};
struct WaitWhile {
  template <class F>
  explicit WaitWhile(F&& f) : condition(std::forward<F>(f)) {
    static_assert(SafeCondition<F>, "name a lambda that owns captures before co_await");
  }
  std::function<bool()> condition;
};
struct WaitForRoutine {
  RoutineHandle routine;
};

// The return type of a routine function:
//   engine::Routine Blink(SpriteRenderer& s) { for (;;) { ...; co_await WaitForSeconds{1}; } }
// Nothing runs until it is started (Routines::Start); then it runs synchronously to its first
// wait. A Routine that is never started is simply discarded. The default value is "none".
class Routine {
 public:
  struct promise_type;
  using Frame = std::coroutine_handle<promise_type>;

  // Handed back by await_transform: suspends unless the wait is already over.
  struct Step {
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };

  struct promise_type {
    Routines* owner = nullptr;
    uint32_t slot = 0;

    Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    Step await_transform(const WaitForSeconds& wait);
    Step await_transform(const WaitForSecondsRealtime& wait);
    Step await_transform(const WaitForNextFrame& wait);
    Step await_transform(const WaitForEndOfFrame& wait);
    Step await_transform(const WaitUntil& wait);
    Step await_transform(const WaitWhile& wait);
    Step await_transform(const WaitForRoutine& wait);
    Step await_transform(AsyncOperation& operation);
    Step await_transform(Routine&& child);
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      frame_ = std::exchange(other.frame_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  explicit operator bool() const { return static_cast<bool>(frame_); }

 private:
  friend class Routines;
  explicit Routine(Frame frame) : frame_(frame) {}
  Frame Release() { return std::exchange(frame_, {}); }
  void Reset() {
    if (frame_) frame_.destroy();
    frame_ = {};
  }

  Frame frame_;
};

}  // namespace engine
