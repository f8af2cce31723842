#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Engine;

// One pointer happening in screen pixels (x right, y down), from the mouse, a touch or a test.
struct PointerEvent {
  enum class Type { Down, Move, Up, Cancel, Scroll };
  Type type = Type::Down;
  int pointerId = 0;  // mouse: 0; touches: their finger id
  Vec2 position;      // screen pixels
  Vec2 scroll;        // Scroll: wheel steps, x right and y up
};

// Input queued by the platform (or by tests) during a frame and routed once a frame, in the
// order it came, by the event system: pointers, keyboard text and editing keys.
class Input {
 public:
  explicit Input(Engine& engine) : events_(engine) {}
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  void Push(const PointerEvent& e);
  // Text typed on the keyboard (UTF-8), for the input field being edited.
  void PushText(std::string utf8);
  void PushKey(Key key);
  // Called by the frame loop before Update.
  void Dispatch();

  EventSystem& Events() { return events_; }
  const EventSystem& Events() const { return events_; }
  // The platform should turn keyboard text input on while this is true.
  bool WantsTextInput() const { return events_.WantsTextInput(); }

 private:
  struct Queued {
    enum class Kind { Pointer, Text, Key };
    Kind kind = Kind::Pointer;
    PointerEvent pointer;
    std::string text;
    Key key = Key::Enter;
  };

  EventSystem events_;
  std::vector<Queued> queue_;
  std::vector<Queued> processing_;
};

}  // namespace engine
