#include "screens/FillCanvas.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace salvo {

void FillCanvas::Fit() {
  engine::RectTransform& rt = engine::RectTransform::Of(gameObject());
  // The outermost rect below the canvas root is the safe area; it never slides.
  engine::RectTransform* safe = rt.ParentRect();
  if (!safe) return;
  engine::RectTransform* root = safe->ParentRect();
  while (root && !root->IsCanvasRoot()) {
    safe = root;
    root = root->ParentRect();
  }
  if (!root) return;
  engine::Rect area = safe->CanvasRect();
  engine::Vec2 canvas = root->Size();
  rt.Stretch(-area.x, -area.y, -(canvas.x - area.XMax()), -(canvas.y - area.YMax()));
}

}  // namespace salvo
