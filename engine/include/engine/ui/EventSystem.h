#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;
class Engine;
class GameObject;
struct PointerEvent;

// Routes pointer events (screen pixels) to UI elements and world objects. A press goes to the
// topmost raycast target of the canvases (higher sorting order first, then the last drawn),
// else to the world object the world picker finds. A press that moves past the drag threshold
// becomes a drag (begin, drag..., end, and no click); one that does not is a click.
class EventSystem {
 public:
  // The world object under a screen point (colliders), or null.
  using WorldPicker = std::function<GameObject*(Vec2 screenPx)>;
  // Where the canvases are shown on the screen, in screen pixels (x, y = top-left corner).
  using ViewportSource = std::function<Rect()>;

  static constexpr int kDefaultDragThreshold = 10;

  explicit EventSystem(Engine& engine);
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  void SetWorldPicker(WorldPicker picker) { worldPicker_ = std::move(picker); }
  void SetViewportSource(ViewportSource source) { viewportSource_ = std::move(source); }
  // The canvases' screen area; the design resolution at the origin until a source is set.
  Rect Viewport() const;

  // Pixels a press must travel before it counts as a drag.
  int PixelDragThreshold() const { return dragThreshold_; }
  void SetPixelDragThreshold(int pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

  // The object that keyboard text goes to (an input field being edited), or null.
  GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(GameObject* object);
  // An input field is being edited: the platform should collect keyboard text.
  bool WantsTextInput() const;

  void ProcessPointer(const PointerEvent& event);
  // Wheel steps (x right, y up) for the scroll handler under the pointer.
  void ProcessScroll(int pointerId, Vec2 position, Vec2 steps);
  void ProcessText(std::string_view utf8);
  void ProcessKey(Key key);
  // Ends every press and drag without clicks (focus loss, application pause).
  void CancelAll();

  // The topmost UI raycast target under a screen point, or null.
  GameObject* RaycastUI(Vec2 screenPx);
  // A pointer is pressed, or hovering, over a UI element.
  bool IsPointerOverUI(int pointerId) const;
  // The state of a tracked pointer (pressed, or a hovering mouse), or null.
  const PointerEventData* Pointer(int pointerId) const;

  // Applies the layout groups of every canvas (before routing a batch of events).
  void RefreshLayouts();
  // Once a frame: a press whose object was deactivated meanwhile can no longer click or drag,
  // even if the object comes back before the finger lifts.
  void DropInactiveTargets();

  // Canvases register themselves while enabled; drawing and raycasts visit them in order.
  void RegisterCanvas(Canvas* canvas);
  void UnregisterCanvas(Canvas* canvas);
  // Enabled canvases from the lowest sorting order to the highest (registration order breaks
  // ties): the drawing order.
  std::vector<Canvas*> SortedCanvases() const;
  // The same into `out`, which keeps its storage: nothing is allocated once it is big enough.
  void SortedCanvases(std::vector<Canvas*>& out) const;

 private:
  struct PointerState {
    PointerEventData data;
    bool pressed = false;
    bool overUI = false;
    Ref<GameObject> clickTarget;  // the object whose click handlers the press would reach
  };

  PointerState* Find(int pointerId);
  PointerState& Track(int pointerId);
  void Forget(int pointerId);
  GameObject* Pick(Vec2 screenPx, bool& overUI);
  void OnDown(PointerState& state, Vec2 position);
  void OnMove(PointerState& state, Vec2 position);
  void OnUp(PointerState& state, Vec2 position, bool cancelled);
  void UpdateHover(PointerState& state, GameObject* now);
  Vec2 ClampToViewport(Vec2 p) const;

  WorldPicker worldPicker_;
  ViewportSource viewportSource_;
  int dragThreshold_ = kDefaultDragThreshold;
  Ref<GameObject> selected_;
  std::vector<std::unique_ptr<PointerState>> pointers_;
  std::vector<Canvas*> canvases_;
};

}  // namespace engine
