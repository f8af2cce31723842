#pragma once

namespace engine {

class Engine;

// Pointer input queued by the platform and routed once a frame (placeholder).
class Input {
 public:
  explicit Input(Engine& engine) : engine_(engine) {}
  void Dispatch() {}

 private:
  [[maybe_unused]] Engine& engine_;
};

}  // namespace engine
