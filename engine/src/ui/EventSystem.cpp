/*
 * Turns pointer, scroll, text and key input into calls on handler components. Each tracked pointer
 * has a state with its press, click, drag and hover targets. A hit is looked for in the canvases
 * from top to bottom, then through the world picker, and the event goes to that object or its
 * nearest ancestor with a suitable handler. A press records the targets, moves may turn it into a
 * drag, and a release finishes or cancels it. Text and keys go to the selected object alone.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CallbackGuard.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

namespace {

// Comparisons with NaN are false, so a NaN position would slip through the bounds checks in
// RaycastUI.
bool Finite(Vec2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// Calls `f` on every active handler of type H on `target` alone; true when there was one.
template <class H, class F>
bool Execute(GameObject* target, F&& f) {
  // Null is accepted, so callers can pass on the result of a lookup that found nothing.
  if (!target || !target->ActiveInHierarchy()) return false;
  bool any = false;
  // Index loop: a handler may add components.
  const auto& components = target->Components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    // Tested at each step, so a component disabled by an earlier handler in this loop is skipped.
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<H*>(c)) {
      any = true;
      CallbackGuard::Run({"input handler", c}, [&] { f(*h); });
    }
  }
  return any;
}

template <class H>
bool Has(const GameObject* o) {
  for (const auto& c : o->Components())
    if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
  return false;
}

// The object itself or its nearest parent with an active handler of type H.
template <class H>
GameObject* FindHandler(GameObject* start) {
  // Objects without an active handler are passed over rather than ending the search, so a press on
  // a label inside a button reaches the button.
  for (GameObject* o = start; o; o = o->Parent())
    if (o->ActiveInHierarchy() && Has<H>(o)) return o;
  return nullptr;
}

// One of the three drag interfaces is enough. The nearest such object takes the whole drag, even
// if a parent handles more of the stages.
GameObject* FindDragHandler(GameObject* start) {
  for (GameObject* o = start; o; o = o->Parent())
    if (o->ActiveInHierarchy() &&
        (Has<IDragHandler>(o) || Has<IBeginDragHandler>(o) || Has<IEndDragHandler>(o)))
      return o;
  return nullptr;
}

// Sends to the nearest object up from `start` that handles H; returns that object.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* start, F&& f) {
  GameObject* target = FindHandler<H>(start);
  if (target) Execute<H>(target, f);
  return target;
}

// A null `o` gives false, so in UpdateHover a side with no object stops nothing and the other
// side's loop runs up to the root.
bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* o) {
  for (; o; o = o->Parent())
    if (o == ancestor) return true;
  return false;
}

// Finds the last raycast target (the topmost) of one canvas under a canvas-space point.
struct RaycastVisitor {
  Vec2 point;
  GameObject* hit = nullptr;

  void Visit(GameObject& go, const UiWalkState& state) {
    if (!state.blocksRaycasts) return;
    if (state.clipped && !state.clip.Contains(point)) return;
    for (const auto& c : go.Components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g || !g->RaycastTarget() || !g->IsActiveAndEnabled()) continue;
      if (g->HitTest(g->rectTransform().CanvasToLocal(point))) {
        // A later hit overwrites an earlier one; only the search through this object's components
        // ends here, not the walk.
        hit = &go;
        return;
      }
    }
  }
  // The walk state already carries the clip, so there is nothing to keep track of here.
  void PushClip(Rect) {}
  void PopClip() {}
};

}  // namespace

EventSystem::EventSystem(Engine&) {}

Rect EventSystem::Viewport() const {
  if (viewportSource_) return viewportSource_();
  return {0.0f, 0.0f, Canvas::kDesignResolution.x, Canvas::kDesignResolution.y};
}

// Registering twice leaves one entry, so a canvas is not drawn or searched twice.
void EventSystem::RegisterCanvas(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
    canvases_.push_back(canvas);
}

void EventSystem::UnregisterCanvas(Canvas* canvas) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

std::vector<Canvas*> EventSystem::SortedCanvases() const {
  std::vector<Canvas*> sorted;
  SortedCanvases(sorted);
  return sorted;
}

void EventSystem::SortedCanvases(std::vector<Canvas*>& out) const {
  out.clear();
  for (Canvas* c : canvases_)
    if (c->IsActiveAndEnabled()) out.push_back(c);
  // A stable insertion sort: a handful of canvases, mostly in order, and no buffer to allocate.
  for (size_t i = 1; i < out.size(); ++i) {
    Canvas* c = out[i];
    size_t j = i;
    // The strict comparison keeps equal orders in registration sequence: orders 1, 0, 1 become 0,
    // 1, 1 without swapping the two ones.
    for (; j > 0 && c->SortingOrder() < out[j - 1]->SortingOrder(); --j)
      out[j] = out[j - 1];
    out[j] = c;
  }
}

void EventSystem::RefreshLayouts() {
  for (Canvas* c : SortedCanvases())
    LayoutGroup::ApplyTree(c->gameObject());
}

GameObject* EventSystem::RaycastUI(Vec2 screenPx) {
  if (!Finite(screenPx)) return nullptr;
  std::vector<Canvas*> canvases = SortedCanvases();
  // Runs from the back because the canvas drawn last lies on top and must be hit first.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas& canvas = **it;
    Rect screen = canvas.ScreenRect();
    if (screenPx.x < screen.x || screenPx.y < screen.y || screenPx.x > screen.XMax() ||
        screenPx.y > screen.YMax())
      continue;
    RaycastVisitor visitor{canvas.ScreenToCanvas(screenPx)};
    CanvasWalker::Walk(canvas.gameObject(), visitor);
    if (visitor.hit) return visitor.hit;
  }
  return nullptr;
}

// UI blocks the world: the world picker is asked only when no canvas was hit. `overUI` tells the
// caller which of the two gave the answer, and is false when neither did.
GameObject* EventSystem::Pick(Vec2 screenPx, bool& overUI) {
  overUI = false;
  if (GameObject* ui = RaycastUI(screenPx)) {
    overUI = true;
    return ui;
  }
  if (!worldPicker_) return nullptr;
  GameObject* world = worldPicker_(screenPx);
  return (world && world->ActiveInHierarchy()) ? world : nullptr;
}

EventSystem::PointerState* EventSystem::Find(int pointerId) {
  for (auto& p : pointers_)
    if (p->data.pointerId == pointerId) return p.get();
  return nullptr;
}

EventSystem::PointerState& EventSystem::Track(int pointerId) {
  if (PointerState* s = Find(pointerId)) return *s;
  // Each state is allocated on its own, so a reference to it stays valid when the vector grows
  // while a handler runs.
  pointers_.push_back(std::make_unique<PointerState>());
  pointers_.back()->data.pointerId = pointerId;
  return *pointers_.back();
}

void EventSystem::Forget(int pointerId) {
  pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                 [pointerId](const std::unique_ptr<PointerState>& p) {
                                   return p->data.pointerId == pointerId;
                                 }),
                  pointers_.end());
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
  for (const auto& p : pointers_)
    if (p->data.pointerId == pointerId) return &p->data;
  return nullptr;
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
  for (const auto& p : pointers_)
    if (p->data.pointerId == pointerId) return p->overUI;
  return false;
}

Vec2 EventSystem::ClampToViewport(Vec2 p) const {
  // A negative viewport size is treated as 0, so the upper bound of the clamp cannot fall below
  // the lower one.
  Rect vp = Viewport();
  return {Clamp(p.x, vp.x, vp.x + std::max(0.0f, vp.width)),
          Clamp(p.y, vp.y, vp.y + std::max(0.0f, vp.height))};
}

void EventSystem::ProcessPointer(const PointerEvent& event) {
  PointerState* existing = Find(event.pointerId);
  bool finite = Finite(event.position);
  switch (event.type) {
    case PointerEvent::Type::Down: {
      // A second down without an up (a lost release): end the first press quietly.
      if (existing && existing->pressed) OnUp(*existing, existing->data.position, true);
      // Ending the first press also forgot its state, so `existing` may dangle from here on; the
      // code below looks the pointer up again by id.
      Rect vp = Viewport();
      bool inside = finite && event.position.x >= vp.x && event.position.y >= vp.y &&
                    event.position.x <= vp.XMax() && event.position.y <= vp.YMax();
      if (!inside) {
        // Outside the game's area (letterbox bars, off the window): nothing is pressed.
        if (PointerState* s = Find(event.pointerId)) UpdateHover(*s, nullptr);
        return;
      }
      OnDown(Track(event.pointerId), event.position);
      return;
    }
    case PointerEvent::Type::Move: {
      // A finger that is not down is not anywhere; only the mouse hovers.
      if (!existing && event.pointerId != 0) return;
      if (!existing && !finite) return;
      PointerState& s = existing ? *existing : Track(event.pointerId);
      // Unlike a press, a move outside the viewport is pulled to its edge, so a drag that leaves
      // the area goes on: in a viewport 800 wide at x 0, x 900 becomes 800. A non-finite position
      // repeats the last one.
      Vec2 p = finite ? ClampToViewport(event.position) : s.data.position;
      OnMove(s, p);
      return;
    }
    case PointerEvent::Type::Up:
    case PointerEvent::Type::Cancel: {
      // A release with no press to end is dropped, such as one that arrives after CancelAll.
      if (!existing || !existing->pressed) return;
      Vec2 p = finite ? ClampToViewport(event.position) : existing->data.position;
      OnUp(*existing, p, event.type == PointerEvent::Type::Cancel);
      return;
    }
  }
}

void EventSystem::ProcessScroll(int pointerId, Vec2 position, Vec2 steps) {
  if (!Finite(position) || !Finite(steps)) return;
  PointerState* existing = Find(pointerId);
  PointerState& s = existing ? *existing : Track(pointerId);
  s.data.position = ClampToViewport(position);
  s.data.scrollDelta = steps;
  bool overUI = false;
  GameObject* hit = Pick(s.data.position, overUI);
  ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(s.data); });
  // The steps are set only while the scroll handlers run, so later events of this pointer do not
  // carry them.
  s.data.scrollDelta = {};
  // A pointer tracked just for this scroll is dropped again; the mouse, id 0, stays.
  if (!existing && pointerId != 0) Forget(pointerId);
}

void EventSystem::OnDown(PointerState& state, Vec2 position) {
  PointerEventData& d = state.data;
  d.position = position;
  d.delta = {};
  d.pressPosition = position;
  d.dragging = false;
  d.eligibleForClick = true;
  // Reset for each press. While it is true, OnMove waits for the threshold distance before
  // starting a drag.
  d.useDragThreshold = true;
  state.pressed = true;

  GameObject* hit = Pick(position, state.overUI);
  d.worldHit = hit && !state.overUI;
  UpdateHover(state, hit);
  d.rawPointerPress = hit;

  // Pressing anything else ends the editing of a selected input field.
  GameObject* selectable = FindHandler<ISelectHandler>(hit);
  // `selectable` is null when nothing up the chain takes selection, and that clears the current
  // one. This comes before the press handlers, so an input field has already ended its edit when
  // they run.
  if (selectable != selected_.Get()) SetSelectedGameObject(selectable);

  GameObject* press = ExecuteHierarchy<IPointerDownHandler>(
      hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  GameObject* click = FindHandler<IPointerClickHandler>(hit);
  // An object that handles clicks but not presses still counts as the pressed one.
  d.pointerPress = press ? press : click;
  // Settled at press time; OnUp compares it with the handler under the release, so both ends of a
  // click must resolve to the same object.
  state.clickTarget = click;

  GameObject* drag = FindDragHandler(hit);
  d.pointerDrag = drag;
  if (drag)
    Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::OnMove(PointerState& state, Vec2 position) {
  PointerEventData& d = state.data;
  // Must be taken before the old position is overwritten.
  d.delta = position - d.position;
  d.position = position;
  GameObject* hit = Pick(position, state.overUI);
  UpdateHover(state, hit);
  if (!state.pressed) return;

  GameObject* drag = d.pointerDrag.Get();
  if (drag && !d.dragging) {
    // Distances are compared squared, which saves a root: with a threshold of 10, a move of (6, 8)
    // from the press point gives 36 + 64 = 100 and starts the drag.
    float threshold = static_cast<float>(dragThreshold_);
    bool past =
        !d.useDragThreshold || (position - d.pressPosition).SqrLength() >= threshold * threshold;
    if (past && d.delta != Vec2{}) {
      d.dragging = true;
      // Once a drag has begun the press cannot become a click, even if it is released on the same
      // object.
      d.eligibleForClick = false;
      Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
      // The press hands over to the drag: a button under a scrolling list lets go.
      GameObject* press = d.pointerPress.Get();
      // When one object handles both press and drag it keeps the press, and its OnPointerUp comes
      // from OnUp instead.
      if (press && press != drag) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
      }
    }
  }
  // The move that starts a drag also gets here, so OnBeginDrag is followed at once by the first
  // OnDrag. The target is fetched again because handlers have run in between.
  if (d.dragging && d.delta != Vec2{}) {
    if (GameObject* target = d.pointerDrag.Get())
      Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(d); });
  }
}

// Handlers are called in a fixed order: pointer up, then click, then end of drag. A cancelled
// release leaves out the click but still sends the other two.
void EventSystem::OnUp(PointerState& state, Vec2 position, bool cancelled) {
  PointerEventData& d = state.data;
  d.delta = position - d.position;
  d.position = position;
  // Cleared before the handlers run, so a CancelAll made by one of them does not end this press a
  // second time.
  state.pressed = false;

  if (GameObject* press = d.pointerPress.Get())
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });

  if (!cancelled && d.eligibleForClick) {
    bool overUI = false;
    GameObject* under = Pick(position, overUI);
    // Compares handlers, not the raw hits: pressing a button's icon and releasing over its label
    // still clicks the button.
    GameObject* click = state.clickTarget.Get();
    if (click && click == FindHandler<IPointerClickHandler>(under))
      Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  }
  if (d.dragging) {
    if (GameObject* drag = d.pointerDrag.Get())
      Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  }

  // Reset only after the handlers above, so that they can still read the press and drag targets
  // from `d`.
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  d.pointerDrag = nullptr;
  state.clickTarget = nullptr;

  // A lifted finger hovers over nothing; the mouse stays where it is.
  int id = d.pointerId;
  if (id != 0 || cancelled) {
    UpdateHover(state, nullptr);
    // This destroys `state` and `d`, so nothing may use them afterwards, in this method or in its
    // callers. A cancelled mouse is forgotten too and is tracked afresh on its next move.
    Forget(id);
  }
}

void EventSystem::UpdateHover(PointerState& state, GameObject* now) {
  PointerEventData& d = state.data;
  GameObject* old = d.pointerEnter.Get();
  if (old == now) return;
  // Stored before the callbacks, so a hover update made by one of them starts from the new object.
  d.pointerEnter = now;
  // Exit what is no longer under the pointer, enter what newly is; shared parents stay.
  for (GameObject* o = old; o && !IsAncestorOrSelf(o, now); o = o->Parent())
    Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
  // With A and B under panel P, going from A to B stops both loops at P: A gets an exit, B an
  // enter, and P neither. Both loops run from the child upward.
  for (GameObject* o = now; o && !IsAncestorOrSelf(o, old); o = o->Parent())
    Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

// Input::Dispatch calls this before it handles events. A press or drag whose object was switched
// off is dropped without an up or end-drag call, while the pointer itself still counts as pressed.
void EventSystem::DropInactiveTargets() {
  auto gone = [](const Ref<GameObject>& r) {
    const GameObject* o = r.Get();
    // An empty reference does not count as gone, so a press that never had a target is left alone.
    return o && !o->ActiveInHierarchy();
  };
  for (auto& p : pointers_) {
    PointerEventData& d = p->data;
    if (!p->pressed) continue;
    if (gone(d.pointerPress) || gone(p->clickTarget)) {
      d.pointerPress = nullptr;
      p->clickTarget = nullptr;
      d.eligibleForClick = false;
    }
    if (gone(d.pointerDrag)) {
      d.pointerDrag = nullptr;
      d.dragging = false;
    }
  }
}

void EventSystem::CancelAll() {
  // Ids are collected first because OnUp removes entries from `pointers_`. Each one is looked up
  // again, since a handler may already have removed it.
  std::vector<int> pressed;
  for (auto& p : pointers_)
    if (p->pressed) pressed.push_back(p->data.pointerId);
  for (int id : pressed)
    if (PointerState* s = Find(id)) OnUp(*s, s->data.position, true);
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  GameObject* old = selected_.Get();
  if (old == object) return;
  // Changed before the callbacks: an InputField's OnDeselect checks whether it is still selected,
  // and clearing the selection at that point would undo the new one.
  selected_ = object;
  Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::WantsTextInput() const {
  GameObject* sel = selected_.Get();
  if (!sel || !sel->ActiveInHierarchy()) return false;
  for (const auto& c : sel->Components())
    if (auto* h = dynamic_cast<ITextInputHandler*>(c.get()); h && c->IsActiveAndEnabled())
      if (h->WantsText()) return true;
  return false;
}

void EventSystem::ProcessText(std::string_view utf8) {
  // With no active selected object, Execute does nothing and the text is dropped.
  Execute<ITextInputHandler>(selected_.Get(), [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::ProcessKey(Key key) {
  Execute<ITextInputHandler>(selected_.Get(), [&](ITextInputHandler& h) { h.OnKey(key); });
}

}  // namespace engine
