#pragma once

namespace engine {
class GameObject;
}

namespace salvo {

class AnalyticsManager;
class CoroutineManager;
class RateView;
class UiKit;

// The rate modal: the question, five stars, later and continue.
// Built closed under `safeArea`; the caller registers it with the view manager.
class RateViewBuilder {
 public:
  static RateView& Build(UiKit& kit, engine::GameObject& safeArea,
                         CoroutineManager* coroutineManager, AnalyticsManager* analyticsManager);
};

}  // namespace salvo
