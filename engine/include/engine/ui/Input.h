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
  enum class Type { Down, Move, Up, Cancel };
  Type type = Type::Down;
  int pointerId = 0;  // mouse: 0; touches: their finger id
  Vec2 position;      // screen pixels
};

// Input queued by the platform (or by tests) during a frame and routed once a frame, in the
// order it came, by the event system: pointers, keyboard text and editing keys.
class Input {
 public:
  explicit Input(Engine& engine) : events_(engine) {}
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  void Push(const PointerEvent& e);
  // Mouse wheel steps (x right, y up) with the pointer at `position` (screen pixels).
  void PushScroll(Vec2 position, Vec2 steps, int pointerId = 0);
  // Text typed on the keyboard (UTF-8), for the input field being edited.
  void PushText(std::string utf8);
  void PushKey(Key key);
  // Called by the frame loop before Update.
  void Dispatch();

  EventSystem& Events() { return events_; }
  const EventSystem& Events() const { return events_; }
  // The platform should turn keyboard text input on while this is true.
  bool WantsTextInput() const { return events_.WantsTextInput(); }
  // `key` was pressed since the last frame and no input field being edited took it: the
  // game's own keys (Escape for back), read in Update.
  bool GetKeyDown(Key key) const { return (keysDown_ & KeyBit(key)) != 0; }

 private:
  struct Queued {
    enum class Kind { Pointer, Scroll, Text, Key };
    Kind kind = Kind::Pointer;
    PointerEvent pointer;
    Vec2 scroll;
    std::string text;
    Key key = Key::Enter;
  };

  static unsigned KeyBit(Key key) { return 1u << static_cast<unsigned>(key); }

  EventSystem events_;
  unsigned keysDown_ = 0;
  std::vector<Queued> queue_;
  std::vector<Queued> processing_;
};

}  // namespace engine
