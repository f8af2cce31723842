/*
 * Lays out UI children from the bottom up: ApplyTree walks an active subtree and runs Apply on the
 * enabled groups it finds, while the other methods are helpers for collecting, aligning and
 * placing children and fitting the group's own height. Offsets handed to PlaceChild start at the
 * parent's top left corner and grow downward.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& LayoutGroup::rectTransform() const {
  return RectTransform::Of(gameObject());
}

void LayoutGroup::ApplyTree(GameObject& root) {
  if (!root.ActiveInHierarchy()) return;
  // Children first, so a nested group has its fitted size before its parent places it.
  const auto& children = root.Children();
  for (size_t i = 0; i < children.size(); ++i)
    ApplyTree(*children[i]);
  const auto& components = root.Components();
  for (size_t i = 0; i < components.size(); ++i)
    if (auto* group = dynamic_cast<LayoutGroup*>(components[i].get());
        group && group->IsActiveAndEnabled())
      group->Apply();
}

void LayoutGroup::ActiveChildren(std::vector<RectTransform*>& out) const {
  out.clear();
  for (const auto& child : gameObject().Children()) {
    if (!child->ActiveInHierarchy()) continue;
    if (auto* rt = child->GetComponent<RectTransform>()) out.push_back(rt);
  }
}

void LayoutGroup::PlaceChild(RectTransform& child, float x, float y, Vec2 size) const {
  Vec2 pivot = child.Pivot();
  child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  child.SetSizeDelta(size);
  // The anchors sit on the parent's top left corner and y points up, hence the minus. A 100 by 40
  // child with pivot (0.5, 0.5) at x 10, y 20 gets its pivot at (60, -40).
  child.SetAnchoredPosition({x + size.x * pivot.x, -(y + size.y * (1.0f - pivot.y))});
}

void LayoutGroup::FitHeight(float height) {
  RectTransform& rt = rectTransform();
  rt.SetSize({rt.Size().x, height});
}

float LayoutGroup::AlignOffset(float width) const {
  float avail = rectTransform().Size().x - padding_.left - padding_.right;
  switch (alignment_) {
    case Alignment::UpperLeft:
      return 0.0f;
    case Alignment::UpperCenter:
      return (avail - width) * 0.5f;
    case Alignment::UpperRight:
      return avail - width;
  }
  return 0.0f;
}

}  // namespace engine
