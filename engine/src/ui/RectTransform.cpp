/*
 * Computes where a UI rect lies from its anchors, pivot, size delta and anchored position, and
 * converts points between its local space, the canvas and the screen. Sizes and positions are
 * derived on demand by walking up the parents to the canvas root, so a parent's change shows at
 * the next read. The position lives twice, in anchored_ and in the Transform, and Sync reconciles
 * them; code that changes the anchors or the pivot calls it both before and after.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
float SafeDiv(float a, float b) {
  // A zero scale has no inverse; the result is 0 instead of infinity or NaN.
  return std::fabs(b) > 1e-12f ? a / b : 0.0f;
}
}  // namespace

void RectTransform::Awake() {
  Sync();
}

RectTransform& RectTransform::Of(GameObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return object.AddComponent<RectTransform>();
}

bool RectTransform::IsCanvasRoot() const {
  // Counted from 1, so that 0 means not looked up yet.
  size_t key = gameObject().Components().size() + 1;
  // The component count serves as the cache key, so adding or removing a component triggers a new
  // lookup.
  if (canvasKey_ != key) {
    canvasRoot_ = gameObject().GetComponent<Canvas>() != nullptr;
    canvasKey_ = key;
  }
  return canvasRoot_;
}

Canvas* RectTransform::GetCanvas() const {
  return gameObject().GetComponentInParent<Canvas>();
}

RectTransform* RectTransform::ParentRect() const {
  if (IsCanvasRoot()) return nullptr;
  GameObject* parent = gameObject().Parent();
  // Only the usual case is kept: the rect on the parent itself.
  if (parent && parent == parentKey_ && parent->Components().size() == parentComponents_)
    if (RectTransform* cached = parentRect_.Get()) return cached;
  // A rect found further up is not cached, because the key watches the direct parent's components
  // and would miss a change on the objects in between.
  parentKey_ = nullptr;
  for (GameObject* p = parent; p; p = p->Parent())
    if (auto* rt = p->GetComponent<RectTransform>()) {
      if (p == parent) {
        parentKey_ = parent;
        parentComponents_ = parent->Components().size();
        parentRect_ = Ref<RectTransform>(rt);
      }
      return rt;
    }
  return nullptr;
}

Vec2 RectTransform::Size() const {
  if (IsCanvasRoot()) return gameObject().GetComponent<Canvas>()->Size();
  const RectTransform* parent = ParentRect();
  Vec2 ps = parent ? parent->Size() : Vec2{};
  // With equal anchors the size is sizeDelta_ itself. With anchors 0 and 1, a parent 800 wide and
  // a delta of -20, it is 780.
  return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
          ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::GetRect() const {
  Vec2 s = Size();
  // A canvas root is centred whatever its pivot, which matches the half-size shift in
  // LocalToCanvas and CanvasToLocal.
  Vec2 p = IsCanvasRoot() ? Vec2{0.5f, 0.5f} : pivot_;
  return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

Vec2 RectTransform::AnchorReference() const {
  const RectTransform* parent = ParentRect();
  if (!parent) return {};
  Rect pr = parent->GetRect();
  // The point in the parent's space that anchored_ is measured from. For a parent rect from -400
  // to 400, anchors 0 and 1 and pivot 0.25, x is -200.
  return {pr.x + pr.width * Lerp(anchorMin_.x, anchorMax_.x, pivot_.x),
          pr.y + pr.height * Lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
}

void RectTransform::Sync() const {
  if (IsCanvasRoot()) return;
  Vec2 ref = AnchorReference();
  Vec2 local = transform().LocalPosition();
  // Someone moved the Transform since we last wrote it (a tween, game code): that move wins.
  // The first time, a Transform that was already placed is kept as well.
  if (synced_ ? local != written_ : local != Vec2{}) anchored_ = local - ref;
  synced_ = true;
  // If the Transform was left alone, anchored_ holds and the position follows the reference: with
  // anchored_ at 30, a reference going from 100 to 150 takes it from 130 to 180.
  written_ = ref + anchored_;
  if (written_ != local) transform().SetLocalPosition(written_);
}

Vec2 RectTransform::AnchoredPosition() const {
  Sync();
  return anchored_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  // Takes in an outside move first. Otherwise the second Sync would still see the Transform differ
  // from written_ and replace the new value with that move.
  Sync();
  anchored_ = v;
  Sync();
}

void RectTransform::SetAnchorMin(Vec2 v) {
  Sync();
  anchorMin_ = v;
  Sync();
}

void RectTransform::SetAnchorMax(Vec2 v) {
  Sync();
  anchorMax_ = v;
  Sync();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  // An outside move has to be measured against the old anchors, so this runs before they change.
  Sync();
  anchorMin_ = min;
  anchorMax_ = max;
  Sync();
}

void RectTransform::SetPivot(Vec2 v) {
  Sync();
  pivot_ = v;
  Sync();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  Sync();
  anchorMin_ = {0.0f, 0.0f};
  anchorMax_ = {1.0f, 1.0f};
  // Insets of 10 left and 30 right make the rect 40 narrower than its parent; with a centred pivot
  // the anchored x is 5 - 15 = -10.
  sizeDelta_ = {-(left + right), -(bottom + top)};
  // The pivot sits between the insets in proportion to it.
  anchored_ = {left * (1.0f - pivot_.x) - right * pivot_.x,
               bottom * (1.0f - pivot_.y) - top * pivot_.y};
  Sync();
}

void RectTransform::Place(Vec2 anchorAndPivot, Vec2 anchoredPosition, Vec2 size) {
  Sync();
  anchorMin_ = anchorMax_ = pivot_ = anchorAndPivot;
  sizeDelta_ = size;
  anchored_ = anchoredPosition;
  Sync();
}

void RectTransform::SetSize(Vec2 size) {
  const RectTransform* parent = ParentRect();
  Vec2 ps = parent ? parent->Size() : Vec2{};
  // Solves the formula in Size() for the delta, so the anchors stay as they are. A canvas root
  // ignores the result, since its size comes from the Canvas.
  sizeDelta_ = {size.x - ps.x * (anchorMax_.x - anchorMin_.x),
                size.y - ps.y * (anchorMax_.y - anchorMin_.y)};
}

Vec2 RectTransform::LocalToCanvas(Vec2 local) const {
  Vec2 q = local;
  for (const RectTransform* rt = this; rt; rt = rt->ParentRect()) {
    // Root space has its origin in the centre, canvas space in the bottom left corner.
    if (rt->IsCanvasRoot()) return q + rt->Size() * 0.5f;
    rt->Sync();
    const Transform& t = rt->transform();
    Vec2 s = t.LocalScale() * rt->displayScale_;
    q = t.LocalPosition() + Vec2::Scale(s, q).Rotated(t.LocalRotation());
  }
  return q;
}

Vec2 RectTransform::CanvasToLocal(Vec2 canvasPoint) const {
  if (IsCanvasRoot()) return canvasPoint - Size() * 0.5f;
  const RectTransform* parent = ParentRect();
  // Undoes LocalToCanvas from the outside in: the parents first, then this rect's translation,
  // rotation and scale.
  Vec2 inParent = parent ? parent->CanvasToLocal(canvasPoint) : canvasPoint;
  Sync();
  const Transform& t = transform();
  Vec2 s = t.LocalScale() * displayScale_;
  Vec2 v = (inParent - t.LocalPosition()).Rotated(-t.LocalRotation());
  return {SafeDiv(v.x, s.x), SafeDiv(v.y, s.y)};
}

void RectTransform::CanvasCorners(Vec2 out[4]) const {
  Rect r = GetRect();
  // The order is top left, top right, bottom right, bottom left, with y pointing up.
  out[0] = {r.x, r.YMax()};
  out[1] = {r.XMax(), r.YMax()};
  out[2] = {r.XMax(), r.y};
  out[3] = {r.x, r.y};
  // The four corners go up the hierarchy together: one walk instead of four.
  for (const RectTransform* rt = this; rt; rt = rt->ParentRect()) {
    if (rt->IsCanvasRoot()) {
      Vec2 half = rt->Size() * 0.5f;
      for (int i = 0; i < 4; ++i)
        out[i] = out[i] + half;
      return;
    }
    rt->Sync();
    const Transform& t = rt->transform();
    Vec2 s = t.LocalScale() * rt->displayScale_;
    for (int i = 0; i < 4; ++i)
      out[i] = t.LocalPosition() + Vec2::Scale(s, out[i]).Rotated(t.LocalRotation());
  }
}

Rect RectTransform::CanvasRect() const {
  Vec2 c[4];
  CanvasCorners(c);
  // Rotated corners can end up in any order, so the result is the upright box around all four.
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ScreenToLocal(Vec2 screenPx, Vec2& local) const {
  const Canvas* canvas = GetCanvas();
  if (!canvas) return false;
  local = CanvasToLocal(canvas->ScreenToCanvas(screenPx));
  return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPx) const {
  Vec2 local;
  return ScreenToLocal(screenPx, local) && GetRect().Contains(local);
}

}  // namespace engine
