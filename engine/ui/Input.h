#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Engine;

// One pointer happening in screen pixels (x right, y down), from the mouse, a touch or a test.
struct PointerEvent {
  enum class Type { Down, Move, Up, Cancel };
  Type type = Type::Down;
  int pointerId = 0;  // mouse: 0; touches: their finger id
  Vec2 position;      // screen pixels
};

// Pointer input queued by the platform (or by tests) and routed once a frame by the event
// system. Routing lands with the UI toolkit.
class Input {
 public:
  explicit Input(Engine& engine) : engine_(engine) {}
  void Push(const PointerEvent& e) { queue_.push_back(e); }
  void Dispatch() { queue_.clear(); }

 private:
  [[maybe_unused]] Engine& engine_;
  std::vector<PointerEvent> queue_;
};

}  // namespace engine
