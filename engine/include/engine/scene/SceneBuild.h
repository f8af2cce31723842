#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

// The making of a scene's content in steps: a coroutine that builds a part and then gives the
// frame back with `co_yield fraction` (how much of the whole is done, 0 to 1):
//
//   engine::SceneBuild BuildLevel(engine::Scene& scene) {
//     MakeField(scene);
//     co_yield 0.5f;
//     MakeScreens(scene);
//   }
//
// Nothing runs until the first Step. An asynchronous load runs one step a frame; a
// synchronous one runs them all at once. An exception thrown by a step leaves through Step.
class SceneBuild {
 public:
  struct promise_type {
    float progress = 0.0f;
    std::exception_ptr error;

    SceneBuild get_return_object() {
      return SceneBuild(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(float fraction) noexcept {
      if (fraction > progress) progress = fraction < 1.0f ? fraction : 1.0f;
      return {};
    }
    void return_void() noexcept { progress = 1.0f; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };

  SceneBuild() = default;
  SceneBuild(SceneBuild&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
  SceneBuild& operator=(SceneBuild&& other) noexcept {
    if (this != &other) {
      Reset();
      frame_ = std::exchange(other.frame_, {});
    }
    return *this;
  }
  SceneBuild(const SceneBuild&) = delete;
  SceneBuild& operator=(const SceneBuild&) = delete;
  ~SceneBuild() { Reset(); }

  // Runs the next step. False once the build has ended (a none build has always ended).
  bool Step() {
    if (Done()) return false;
    frame_.resume();
    if (std::exception_ptr error = std::exchange(frame_.promise().error, nullptr)) {
      Reset();
      std::rethrow_exception(error);
    }
    return !frame_.done();
  }
  // Runs every step that is left.
  void Finish() {
    while (Step()) {
    }
  }
  bool Done() const { return !frame_ || frame_.done(); }
  // The fraction the build last reported; 1 once it has ended.
  float Progress() const { return Done() ? 1.0f : frame_.promise().progress; }

 private:
  explicit SceneBuild(std::coroutine_handle<promise_type> frame) : frame_(frame) {}
  void Reset() {
    if (frame_) frame_.destroy();
    frame_ = {};
  }

  std::coroutine_handle<promise_type> frame_;
};

}  // namespace engine
