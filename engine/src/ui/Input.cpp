/*
 * Queues pointer, scroll, text and key input until Dispatch hands it to the event system in order
 * of arrival. Inactive targets are dropped and layouts refreshed before the first event, so that
 * hit tests use up-to-date rectangles.
 */
#include "engine/ui/Input.h"

#include <utility>

namespace engine {

void Input::Push(const PointerEvent& e) {
  Queued q;
  q.kind = Queued::Kind::Pointer;
  q.pointer = e;
  queue_.push_back(std::move(q));
}

void Input::PushScroll(Vec2 position, Vec2 steps, int pointerId) {
  Queued q;
  q.kind = Queued::Kind::Scroll;
  q.pointer.pointerId = pointerId;
  q.pointer.position = position;
  q.scroll = steps;
  queue_.push_back(std::move(q));
}

void Input::PushText(std::string utf8) {
  if (utf8.empty()) return;
  Queued q;
  q.kind = Queued::Kind::Text;
  q.text = std::move(utf8);
  queue_.push_back(std::move(q));
}

void Input::PushKey(Key key) {
  Queued q;
  q.kind = Queued::Kind::Key;
  q.key = key;
  queue_.push_back(std::move(q));
}

void Input::Dispatch() {
  events_.DropInactiveTargets();
  // Cleared ahead of the early return, so a key counts for one dispatch even when nothing follows
  // it.
  keysDown_ = 0;
  if (queue_.empty()) return;
  // Handlers may push more input; it waits for the next frame.
  processing_.swap(queue_);
  events_.RefreshLayouts();
  for (const Queued& q : processing_) {
    switch (q.kind) {
      case Queued::Kind::Pointer:
        events_.ProcessPointer(q.pointer);
        break;
      case Queued::Kind::Scroll:
        events_.ProcessScroll(q.pointer.pointerId, q.pointer.position, q.scroll);
        break;
      case Queued::Kind::Text:
        events_.ProcessText(q.text);
        break;
      case Queued::Kind::Key:
        // A field being edited takes its keys (Escape ends the editing, not the screen).
        if (!events_.WantsTextInput()) keysDown_ |= KeyBit(q.key);
        events_.ProcessKey(q.key);
        break;
    }
  }
  // Must be empty before the next swap, or these events would go back into `queue_` and be played
  // again.
  processing_.clear();
}

}  // namespace engine
