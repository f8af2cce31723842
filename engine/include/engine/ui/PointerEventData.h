#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

// What a pointer handler is told: where the pointer is (screen pixels, y down), how it moved
// since the last event, where it was pressed, and which objects the press and drag went to.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;                    // screen pixels
  Vec2 delta;                       // screen pixels since the previous event of this pointer
  Vec2 pressPosition;               // screen pixels where the press began
  Vec2 scrollDelta;                 // wheel steps (x right, y up) for scroll events
  Ref<GameObject> pointerEnter;     // the object under the pointer (UI element or world object)
  Ref<GameObject> pointerPress;     // the object that took the press (down or click handler)
  Ref<GameObject> rawPointerPress;  // the object hit by the press, handler or not
  Ref<GameObject> pointerDrag;      // the object that takes the drag
  bool dragging = false;
  bool eligibleForClick = false;
  // A potential-drag handler may clear this so that dragging starts at once (sliders).
  bool useDragThreshold = true;
  // The hit was a world object (from the world picker), not a UI element.
  bool worldHit = false;
};

}  // namespace engine
