#pragma once

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// What the groups and masks above a UI object add up to.
struct UiWalkState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool clipped = false;
  Rect clip{};        // canvas space, valid when clipped
  bool cull = false;  // a culling mask above: objects wholly outside the clip are skipped
};

// Visits the active objects of a UI tree in drawing order (parents before children, siblings
// in order), telling the visitor about canvas groups and masks on the way:
//   visitor.Visit(GameObject&, const UiWalkState&), visitor.PushClip(Rect), visitor.PopClip().
class CanvasWalker {
 public:
  template <class V>
  static void Walk(GameObject& root, V& visitor) {
    WalkFrom(root, UiWalkState{}, visitor);
  }

  static bool Outside(Rect r, Rect clip) {
    return r.XMax() < clip.x || r.x > clip.XMax() || r.YMax() < clip.y || r.y > clip.YMax();
  }

  static bool Inside(Rect r, Rect clip) {
    return r.x >= clip.x && r.XMax() <= clip.XMax() && r.y >= clip.y && r.YMax() <= clip.YMax();
  }

  static Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }

 private:
  template <class V>
  static void WalkFrom(GameObject& go, UiWalkState state, V& visitor) {
    if (!go.ActiveInHierarchy()) return;
    if (state.cull) {
      if (auto* rt = go.GetComponent<RectTransform>()) {
        Rect r = rt->CanvasRect();
        if (Outside(r, state.clip)) return;
        // Wholly in sight: what is below is drawn (and clipped) without more tests.
        if (Inside(r, state.clip)) state.cull = false;
      }
    }
    if (auto* group = go.GetComponent<CanvasGroup>(); group && group->IsActiveAndEnabled()) {
      state.alpha *= group->Alpha();
      state.interactable = state.interactable && group->Interactable();
      state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
    }
    visitor.Visit(go, static_cast<const UiWalkState&>(state));
    bool masked = false;
    if (auto* mask = go.GetComponent<RectMask>(); mask && mask->IsActiveAndEnabled()) {
      if (auto* rt = go.GetComponent<RectTransform>()) {
        Rect r = rt->CanvasRect();
        state.clip = state.clipped ? Intersect(state.clip, r) : r;
        state.clipped = true;
        state.cull = state.cull || mask->CullOutside();
        visitor.PushClip(state.clip);
        masked = true;
      }
    }
    const auto& children = go.Children();
    for (size_t i = 0; i < children.size(); ++i)
      WalkFrom(*children[i], state, visitor);
    if (masked) visitor.PopClip();
  }
};

}  // namespace engine
