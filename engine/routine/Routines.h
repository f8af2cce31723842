#pragma once

namespace engine {

class Component;
class Engine;

// Runs the timed routines of every component (placeholder until routines land).
class Routines {
 public:
  explicit Routines(Engine& engine) : engine_(engine) {}
  void StopAllOn(const Component& /*host*/) {}
  void ResumeFrame() {}
  void ResumeEndOfFrame() {}

 private:
  [[maybe_unused]] Engine& engine_;
};

}  // namespace engine
