/*
 * Scrolls a content rect inside a masked viewport by drag, wheel, inertia or normalized position.
 * ComputeBounds expresses both rects in viewport space, and CalculateOffset derives from them the
 * correction that keeps the content over the view. Drag, wheel and coasting go through
 * MoveContent, which applies that correction and reports the new position. LateUpdate measures the
 * velocity while dragging and spends it after release, so it relies on the previous position
 * stored at the end of the last frame.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask.h"

namespace engine {

namespace {
void EnsureMask(RectTransform& viewport) {
  if (!viewport.gameObject().GetComponent<RectMask>())
    viewport.gameObject().AddComponent<RectMask>();
}
float& Axis(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
}  // namespace

void ScrollView::Awake() {
  EnsureMask(*Viewport());
}

RectTransform* ScrollView::Viewport() const {
  if (RectTransform* v = viewport_.Get()) return v;
  return &RectTransform::Of(gameObject());
}

void ScrollView::SetViewport(RectTransform* viewport) {
  viewport_ = viewport;
  if (viewport) EnsureMask(*viewport);
}

bool ScrollView::ComputeBounds(Bounds& view, Bounds& content) const {
  RectTransform* c = content_.Get();
  if (!c) return false;
  RectTransform* vp = Viewport();
  // Layout runs first, because a group may resize the content and the bounds below need the fitted
  // size.
  LayoutGroup::ApplyTree(c->gameObject());
  Rect vr = vp->GetRect();
  view = {{vr.x, vr.y}, {vr.XMax(), vr.YMax()}};
  Rect cr = c->GetRect();
  Vec2 corners[4] = {{cr.x, cr.y}, {cr.XMax(), cr.y}, {cr.x, cr.YMax()}, {cr.XMax(), cr.YMax()}};
  // Corners are converted one by one, since scale or rotation between the two rects can change
  // which is the lowest or highest.
  content.min = content.max = vp->CanvasToLocal(c->LocalToCanvas(corners[0]));
  for (int i = 1; i < 4; ++i) {
    Vec2 p = vp->CanvasToLocal(c->LocalToCanvas(corners[i]));
    content.min = {std::min(content.min.x, p.x), std::min(content.min.y, p.y)};
    content.max = {std::max(content.max.x, p.x), std::max(content.max.y, p.y)};
  }
  Vec2 pivot = c->Pivot();
  for (int axis = 0; axis < 2; ++axis) {
    float excess = (Axis(view.max, axis) - Axis(view.min, axis)) -
                   (Axis(content.max, axis) - Axis(content.min, axis));
    // Content smaller than the view is treated as if it filled it, with the slack shared out by
    // the pivot. For a view of 300, content of 100 and pivot y 1, the lower edge drops by 200 and
    // the top stays, so short lists rest at the top.
    if (excess > 0.0f) {
      Axis(content.min, axis) -= excess * Axis(pivot, axis);
      Axis(content.max, axis) += excess * (1.0f - Axis(pivot, axis));
    }
  }
  return true;
}

Vec2 ScrollView::CalculateOffset(Vec2 delta) const {
  Bounds view, content;
  Vec2 offset;
  if (!ComputeBounds(view, content)) return offset;
  for (int axis = 0; axis < 2; ++axis) {
    if (axis == 0 ? !horizontal_ : !vertical_) continue;
    float lo = Axis(content.min, axis) + Axis(delta, axis);
    float hi = Axis(content.max, axis) + Axis(delta, axis);
    float minOffset = Axis(view.min, axis) - lo;
    float maxOffset = Axis(view.max, axis) - hi;
    // A gap at the low edge pulls the content back: view minimum 0 and content minimum 5 give -5.
    // Padded content is at least as large as the view, so both edges cannot show a gap at once.
    if (minOffset < -0.001f)
      Axis(offset, axis) = minOffset;
    else if (maxOffset > 0.001f)
      Axis(offset, axis) = maxOffset;
  }
  return offset;
}

void ScrollView::MoveContent(Vec2 delta) {
  RectTransform* c = content_.Get();
  if (!c) return;
  if (!horizontal_) delta.x = 0.0f;
  if (!vertical_) delta.y = 0.0f;
  Vec2 offset = CalculateOffset(delta);
  // Coasting into an edge stops there.
  if (offset.x != 0.0f) velocity_.x = 0.0f;
  if (offset.y != 0.0f) velocity_.y = 0.0f;
  Vec2 move = delta + offset;
  // Without movement there is no write and no event.
  if (move == Vec2{}) return;
  c->SetAnchoredPosition(c->AnchoredPosition() + move);
  onValueChanged.Invoke(NormalizedPosition());
}

Vec2 ScrollView::NormalizedPosition() const {
  Bounds view, content;
  Vec2 result;
  if (!ComputeBounds(view, content)) return result;
  for (int axis = 0; axis < 2; ++axis) {
    float hidden = (Axis(content.max, axis) - Axis(content.min, axis)) -
                   (Axis(view.max, axis) - Axis(view.min, axis));
    // The distance the content reaches below or left of the view: 0 means the low edges meet, 1
    // the high edges. With 700 hidden and 350 of it past the low edge, the result is 0.5.
    float past = Axis(view.min, axis) - Axis(content.min, axis);
    if (hidden <= 0.001f)
      Axis(result, axis) = past > 0.001f ? 1.0f : 0.0f;
    else
      Axis(result, axis) = Clamp01(past / hidden);
  }
  return result;
}

void ScrollView::SetNormalizedAxis(int axis, float value) {
  Bounds view, content;
  if (!ComputeBounds(view, content)) return;
  float hidden = (Axis(content.max, axis) - Axis(content.min, axis)) -
                 (Axis(view.max, axis) - Axis(view.min, axis));
  if (hidden <= 0.0f) return;
  // The inverse of NormalizedPosition: value 0.5 with 700 hidden puts the content's low edge 350
  // before the view's.
  float wantMin = Axis(view.min, axis) - Clamp01(value) * hidden;
  Vec2 delta;
  Axis(delta, axis) = wantMin - Axis(content.min, axis);
  // Leftover coasting would carry the content away from the position just set.
  Axis(velocity_, axis) = 0.0f;
  RectTransform* c = content_.Get();
  if (delta == Vec2{}) return;
  c->SetAnchoredPosition(c->AnchoredPosition() + delta);
  onValueChanged.Invoke(NormalizedPosition());
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
  // The axes go one after the other with fresh bounds, so listeners may be called twice.
  SetNormalizedAxis(0, position.x);
  SetNormalizedAxis(1, position.y);
}

void ScrollView::SetHorizontalNormalizedPosition(float v) {
  SetNormalizedAxis(0, v);
}
void ScrollView::SetVerticalNormalizedPosition(float v) {
  SetNormalizedAxis(1, v);
}

bool ScrollView::PointerToViewport(const PointerEventData& data, Vec2& local) const {
  return Viewport()->ScreenToLocal(data.position, local);
}

void ScrollView::OnInitializePotentialDrag(PointerEventData&) {
  velocity_ = {};
}

void ScrollView::OnBeginDrag(PointerEventData& data) {
  RectTransform* c = content_.Get();
  // Without content or a canvas to convert the pointer, the drag does not start and OnDrag ignores
  // what follows.
  if (!c || !PointerToViewport(data, pointerStart_)) return;
  dragging_ = true;
  contentStart_ = c->AnchoredPosition();
  prevContentPos_ = contentStart_;
  hasPrev_ = true;
}

void ScrollView::OnDrag(PointerEventData& data) {
  RectTransform* c = content_.Get();
  Vec2 local;
  if (!dragging_ || !c || !PointerToViewport(data, local)) return;
  // Measured from the start of the drag instead of summed per event. A pointer that overshoots an
  // edge by 50 must come back 50 before the content moves again.
  Vec2 target = contentStart_ + (local - pointerStart_);
  Vec2 now = c->AnchoredPosition();
  MoveContent(target - now);
}

void ScrollView::OnEndDrag(PointerEventData&) {
  dragging_ = false;
}

void ScrollView::OnScroll(PointerEventData& data) {
  Vec2 d = data.scrollDelta;
  // A vertical list also scrolls with a sideways wheel, and the other way round.
  if (vertical_ && !horizontal_) {
    // A delta of (3, 1) scrolls a vertical list by 3.
    if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
    d.x = 0.0f;
  } else if (horizontal_ && !vertical_) {
    if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
    d.y = 0.0f;
  }
  // Wheel up shows what is above: the content moves down.
  StopMovement();
  MoveContent(Vec2{d.x, -d.y} * scrollSensitivity_);
}

void ScrollView::OnDisable() {
  dragging_ = false;
  velocity_ = {};
  hasPrev_ = false;
}

void ScrollView::LateUpdate() {
  RectTransform* c = content_.Get();
  if (!c) return;
  // Lists scroll while the game is frozen (pause screen): real time.
  float dt = engine().time.UnscaledDeltaTime();
  // Also keeps the division by dt below from seeing zero.
  if (!(dt > 0.0f)) return;
  Vec2 pos = c->AnchoredPosition();
  if (dragging_) {
    if (inertia_ && hasPrev_) {
      Vec2 frameVelocity = (pos - prevContentPos_) / dt;
      // Smooths out jerky frames: at 0.02 s the new velocity counts for 20%, from 0.1 s on it
      // replaces the old one.
      velocity_ = Vec2::Lerp(velocity_, frameVelocity, std::min(1.0f, dt * 10.0f));
    }
  } else if (inertia_ && velocity_ != Vec2{}) {
    // The rate is the share of velocity left after one second, so slowing does not depend on the
    // frame rate. A rate of 0.25 leaves half after 0.5 s.
    float keep = std::pow(decelerationRate_, dt);
    velocity_ *= keep;
    // Decay alone never quite reaches zero; below 1 unit per second the axis stops.
    if (std::fabs(velocity_.x) < 1.0f) velocity_.x = 0.0f;
    if (std::fabs(velocity_.y) < 1.0f) velocity_.y = 0.0f;
    MoveContent(velocity_ * dt);
  } else {
    velocity_ = {};
    // Content that shrank (or a viewport that grew) is brought back inside.
    if (Vec2 offset = CalculateOffset({}); offset != Vec2{}) MoveContent({});
  }
  // Read after the move, so the next drag frame measures just what happened since.
  prevContentPos_ = c->AnchoredPosition();
  hasPrev_ = true;
}

}  // namespace engine
