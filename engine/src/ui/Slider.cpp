/*
 * Holds a number within a range and shows it by moving the anchors of a fill and a handle rect.
 * Value changes go through Set, which clamps, redraws and then notifies; pointer input is first
 * turned into a fraction of the travel area and takes the same path. The drawing is done with
 * anchors, so the visuals keep their proportion when the slider is resized.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
bool Horizontal(Slider::Direction d) {
  return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft;
}
bool Reversed(Slider::Direction d) {
  return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
}  // namespace

float Slider::ClampValue(float v) const {
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  // A stored NaN differs even from itself, so each later Set would count as a change.
  if (std::isnan(v)) v = lo;
  v = Clamp(v, lo, hi);
  // Halves go to the even neighbour, like the rest of the game's rounding.
  if (wholeNumbers_) v = std::nearbyint(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  float next = ClampValue(v);
  bool changed = next != value_;
  value_ = next;
  // Runs even for an unchanged value, since a new minimum or maximum shifts its fraction.
  UpdateVisuals();
  if (changed && notify && IsActiveAndEnabled()) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
  Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
}

void Slider::SetMinValue(float v) {
  min_ = v;
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
  wholeNumbers_ = v;
  Set(value_, true);
}

float Slider::NormalizedValue() const {
  // Equal ends would divide by zero. A swapped range works: from 10 to 0, value 8 gives 0.2.
  if (std::fabs(max_ - min_) < 1e-12f) return 0.0f;
  return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t) {
  SetValue(Lerp(min_, max_, Clamp01(t)));
}

void Slider::SetDirection(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rt) {
  fill_ = rt;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rt) {
  handle_ = rt;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float t = NormalizedValue();
  bool horizontal = Horizontal(direction_);
  float at = Reversed(direction_) ? 1.0f - t : t;
  if (RectTransform* fill = fill_.Get()) {
    Vec2 lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
    // The fill grows from the side where the value starts. RightToLeft at 0.3 moves the lower x
    // anchor to 0.7 and covers the right 30%.
    float& moving = Reversed(direction_) ? (horizontal ? lo.x : lo.y) : (horizontal ? hi.x : hi.y);
    moving = at;
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handle_.Get()) {
    Vec2 lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
    // Both anchors meet at the value along the slider, while across it they span the whole area.
    if (horizontal)
      lo.x = hi.x = at;
    else
      lo.y = hi.y = at;
    handle->SetAnchors(lo, hi);
  }
}

void Slider::ValueFromPointer(const PointerEventData& data) {
  // The area the handle (or the fill) travels in; the slider itself without either.
  const RectTransform* area = nullptr;
  if (RectTransform* h = handle_.Get()) area = h->ParentRect();
  if (!area)
    if (RectTransform* f = fill_.Get()) area = f->ParentRect();
  if (!area) area = &rectTransform();
  Vec2 local;
  if (!area->ScreenToLocal(data.position, local)) return;
  Rect r = area->GetRect();
  bool horizontal = Horizontal(direction_);
  float span = horizontal ? r.width : r.height;
  if (span <= 0.0f) return;
  // With the area from -100 to 100, a pointer at -50 gives 0.25, which RightToLeft turns into
  // 0.75.
  float t = horizontal ? (local.x - r.x) / span : (local.y - r.y) / span;
  t = Clamp01(t);
  if (Reversed(direction_)) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsInteractable()) ValueFromPointer(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
  // Dragging starts with the first movement instead of after the threshold distance.
  data.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& data) {
  if (IsInteractable()) ValueFromPointer(data);
}

}  // namespace engine
