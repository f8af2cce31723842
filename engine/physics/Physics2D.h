#pragma once

namespace engine {

class Engine;

// The 2D physics world (placeholder until physics lands).
class Physics2D {
 public:
  explicit Physics2D(Engine& engine) : engine_(engine) {}
  void Step(float /*dt*/) {}

 private:
  [[maybe_unused]] Engine& engine_;
};

}  // namespace engine
