#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace salvo {

// Fits the UI to the device: the safe-area container follows the screen's safe area, the drag
// threshold grows with the screen density, and the sliding screens read the canvas size here.
class CanvasManager : public engine::Component {
 public:
  // Scene set-up.
  void SetSafeAreaRect(engine::RectTransform* safeArea) { _safeArea = safeArea; }
  void SetCanvasRectTransform(engine::RectTransform* canvas) { _canvasRectTransform = canvas; }

  // `safeArea` in screen pixels, origin bottom-left: the anchors of `canvas` become its
  // fractions of the screen.
  void SetSafeArea(engine::Rect safeArea, engine::RectTransform& canvas);

  engine::RectTransform* SafeArea() const { return _safeArea.Get(); }
  float MainCanvasWidth() const;
  float MainCanvasHeight() const;

 protected:
  void OnEnable() override;

 private:
  engine::Ref<engine::RectTransform> _safeArea;
  engine::Ref<engine::RectTransform> _canvasRectTransform;
};

}  // namespace salvo
