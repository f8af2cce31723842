#pragma once

namespace engine {
class GameObject;
}

namespace salvo {

class AnalyticsManager;
class CanvasManager;
class CoroutineManager;
class DebugView;
class DevelopmentView;
class LevelsListView;
class RateView;
class StorageController;
class UiKit;
class ViewManager;

// Lays out the levels list, the rate modal and the developer and debug screens in the UI
// kit's style, closed, and registers them with the view manager.
class StandInScreensBuilder {
 public:
  struct Context {
    UiKit& kit;
    engine::GameObject& safeArea;
    ViewManager& views;
    CanvasManager* canvasManager = nullptr;
    CoroutineManager* coroutineManager = nullptr;
    StorageController* storageController = nullptr;
    AnalyticsManager* analyticsManager = nullptr;
  };

  static LevelsListView& BuildLevelsList(const Context& context);
  static RateView& BuildRate(const Context& context);
  static DevelopmentView& BuildDevelopment(const Context& context);
  static DebugView& BuildDebug(const Context& context);
};

}  // namespace salvo
