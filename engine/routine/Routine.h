#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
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
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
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

    Step await_transform(WaitForSeconds wait);
    Step await_transform(WaitForSecondsRealtime wait);
    Step await_transform(WaitForNextFrame wait);
    Step await_transform(WaitForEndOfFrame wait);
    Step await_transform(WaitUntil wait);
    Step await_transform(WaitWhile wait);
    Step await_transform(WaitForRoutine wait);
    Step await_transform(AsyncOperation& operation);
    Step await_transform(Routine child);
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
