#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace salvo {

// Fits the UI to the device: the safe-area container follows the screen's safe area, the drag
// threshold grows with the screen density, and the sliding screens read the canvas size here.
// It also notices when the screen changes (a window resized) and says so once per change.
class CanvasManager : public engine::Component {
 public:
  // The screen's size, density or safe area changed since the last fit.
  engine::Event<> OnScreenChanged;

  // Scene set-up.
  void SetSafeAreaRect(engine::RectTransform* safeArea) { _safeArea = safeArea; }
  void SetCanvasRectTransform(engine::RectTransform* canvas) { _canvasRectTransform = canvas; }

  // `safeArea` in screen pixels, origin bottom-left: the anchors of `canvas` become its
  // fractions of the screen. A rectangle with no area or reaching outside the screen counts
  // as the full screen, with a warning.
  void SetSafeArea(engine::Rect safeArea, engine::RectTransform& canvas);

  // Fits again for the screen as it is now: the safe-area container (less a banner's strip
  // at its top) and the drag threshold, from the threshold found before the first fit.
  void Refit();
  // Screen pixels at the top of the safe area that a shown banner covers (0: none).
  void SetTopBannerHeight(float pixels);
  float TopBannerHeight() const { return _topBannerHeight; }
  // The same for a banner at the bottom: the safe-area container starts above it.
  void SetBottomBannerHeight(float pixels);
  float BottomBannerHeight() const { return _bottomBannerHeight; }

  engine::RectTransform* SafeArea() const { return _safeArea.Get(); }
  float MainCanvasWidth() const;
  float MainCanvasHeight() const;

  void Update() override;

 protected:
  void OnEnable() override;

 private:
  void FitDragThreshold();

  engine::Ref<engine::RectTransform> _safeArea;
  engine::Ref<engine::RectTransform> _canvasRectTransform;
  int _baseDragThreshold = -1;  // before any density scaling
  int _fittedRevision = -1;
  float _topBannerHeight = 0.0f;
  float _bottomBannerHeight = 0.0f;
};

}  // namespace salvo
