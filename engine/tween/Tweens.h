#pragma once

namespace engine {

class Engine;

// Advances every running tween once a frame (placeholder until tweens land).
class Tweens {
 public:
  explicit Tweens(Engine& engine) : engine_(engine) {}
  void Update(float /*scaledDelta*/, float /*unscaledDelta*/) {}

 private:
  [[maybe_unused]] Engine& engine_;
};

}  // namespace engine
