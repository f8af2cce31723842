#pragma once

namespace engine {

class Engine;

// Draws the scenes through the active backend (placeholder until rendering lands).
class Graphics {
 public:
  explicit Graphics(Engine& engine) : engine_(engine) {}
  void Render() {}

 private:
  [[maybe_unused]] Engine& engine_;
};

}  // namespace engine
