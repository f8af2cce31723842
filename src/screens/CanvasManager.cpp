#include "screens/CanvasManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Diagnostics.h"

namespace salvo {

void CanvasManager::SetSafeArea(engine::Rect safeArea, engine::RectTransform& canvas) {
  const engine::Screen& screen = engine().screen;
  float w = static_cast<float>(screen.Width());
  float h = static_cast<float>(screen.Height());
  _fittedRevision = screen.Revision();
  if (!(w > 0.0f) || !(h > 0.0f)) return;
  if (!engine::Screen::SafeAreaFits(safeArea, w, h)) {
    engine::Diagnostics::Warn(
        "CanvasManager: the safe area is empty or larger than the screen; using the full screen");
    safeArea = {0.0f, 0.0f, w, h};
  }
  canvas.SetAnchors({safeArea.x / w, safeArea.y / h},
                    {(safeArea.x + safeArea.width) / w, (safeArea.y + safeArea.height) / h});
  canvas.SetSizeDelta({});
  canvas.SetAnchoredPosition({});
}

void CanvasManager::Refit() {
  FitDragThreshold();
  engine::RectTransform* safeArea = _safeArea.Get();
  if (!safeArea) {
    _fittedRevision = engine().screen.Revision();
    return;
  }
  engine::Rect rect = engine().screen.SafeArea();
  // The banner's strip is taken off the top or the bottom; a banner taller than the safe area
  // leaves it.
  if (_topBannerHeight > 0.0f && _topBannerHeight < rect.height) rect.height -= _topBannerHeight;
  if (_bottomBannerHeight > 0.0f && _bottomBannerHeight < rect.height) {
    rect.y += _bottomBannerHeight;
    rect.height -= _bottomBannerHeight;
  }
  SetSafeArea(rect, *safeArea);
}

void CanvasManager::SetTopBannerHeight(float pixels) {
  _topBannerHeight = pixels > 0.0f ? pixels : 0.0f;
  Refit();
}

void CanvasManager::SetBottomBannerHeight(float pixels) {
  _bottomBannerHeight = pixels > 0.0f ? pixels : 0.0f;
  Refit();
}

float CanvasManager::MainCanvasWidth() const {
  return _canvasRectTransform ? _canvasRectTransform->Size().x : 0.0f;
}

float CanvasManager::MainCanvasHeight() const {
  return _canvasRectTransform ? _canvasRectTransform->Size().y : 0.0f;
}

void CanvasManager::OnEnable() {
  FitDragThreshold();
}

void CanvasManager::FitDragThreshold() {
  // A press on a dense screen wobbles over more pixels before the finger means to drag. The
  // threshold is scaled from the one found first, so fitting again never scales it twice.
  engine::EventSystem& events = engine().input.Events();
  if (_baseDragThreshold < 0) _baseDragThreshold = events.PixelDragThreshold();
  int threshold = _baseDragThreshold;
  int scaled = static_cast<int>(engine().screen.Dpi() * static_cast<float>(threshold) / 160.0f);
  events.SetPixelDragThreshold(std::max(threshold, scaled));
}

void CanvasManager::Update() {
  if (_fittedRevision >= 0 && engine().screen.Revision() != _fittedRevision) {
    _fittedRevision = engine().screen.Revision();
    OnScreenChanged();
  }
}

}  // namespace salvo
