#include "screens/CanvasManager.h"

#include <algorithm>

#include "engine/Engine.h"

namespace salvo {

void CanvasManager::SetSafeArea(engine::Rect safeArea, engine::RectTransform& canvas) {
  float w = static_cast<float>(engine().screen.Width());
  float h = static_cast<float>(engine().screen.Height());
  if (!(w > 0.0f) || !(h > 0.0f)) return;
  canvas.SetAnchors({safeArea.x / w, safeArea.y / h},
                    {(safeArea.x + safeArea.width) / w, (safeArea.y + safeArea.height) / h});
  canvas.SetSizeDelta({});
  canvas.SetAnchoredPosition({});
}

float CanvasManager::MainCanvasWidth() const {
  return _canvasRectTransform ? _canvasRectTransform->Size().x : 0.0f;
}

float CanvasManager::MainCanvasHeight() const {
  return _canvasRectTransform ? _canvasRectTransform->Size().y : 0.0f;
}

void CanvasManager::OnEnable() {
  // A press on a dense screen wobbles over more pixels before the finger means to drag.
  engine::EventSystem& events = engine().input.Events();
  int threshold = events.PixelDragThreshold();
  int scaled = static_cast<int>(engine().screen.Dpi() * static_cast<float>(threshold) / 160.0f);
  events.SetPixelDragThreshold(std::max(threshold, scaled));
}

}  // namespace salvo
