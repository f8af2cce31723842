#pragma once

namespace engine {
class GameObject;
}

namespace salvo {

class AnalyticsManager;
class CoroutineManager;
class IARManager;
class RateView;
class UiKit;

// The rate modal: a picture over a panel with the question and five stars, the rate offer
// (its text and button) and the thank-you text and button waiting off to the left, and the
// later link. Laid out in a 1080-wide modal of its own, scaled to the canvas, so that the
// screen's tween targets are the panel's own units. Built closed under `safeArea`; the caller
// registers it with the view manager.
class RateViewBuilder {
 public:
  // The modal's units per canvas unit.
  static constexpr float kModalWidth = 1080.0f;
  static constexpr float kModalHeight = 1920.0f;

  static RateView& Build(UiKit& kit, engine::GameObject& safeArea,
                         CoroutineManager* coroutineManager, AnalyticsManager* analyticsManager,
                         IARManager* iarManager);
};

}  // namespace salvo
