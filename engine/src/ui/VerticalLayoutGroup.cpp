/*
 * Stacks the active children from top to bottom inside the padding, stretching them to the inner
 * width or aligning them by their own.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {

void VerticalLayoutGroup::Apply() {
  std::vector<RectTransform*> children;
  ActiveChildren(children);
  const Padding& pad = GetPadding();
  float width = rectTransform().Size().x - pad.left - pad.right;
  float y = pad.top;
  for (size_t i = 0; i < children.size(); ++i) {
    RectTransform& child = *children[i];
    Vec2 size = child.Size();
    if (controlWidth_) size.x = width;
    float x = pad.left + (controlWidth_ ? 0.0f : AlignOffset(size.x));
    PlaceChild(child, x, y, size);
    // Spacing goes between children, not after the last: heights 40 and 40, spacing 10 and padding
    // 5 fit to 100.
    y += size.y + (i + 1 < children.size() ? spacing_ : 0.0f);
  }
  if (FitContent()) FitHeight(y + pad.bottom);
}

}  // namespace engine
