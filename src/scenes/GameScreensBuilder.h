#pragma once

namespace salvo {

class AnalyticsManager;
class Configs;
class CoroutineManager;
class IARManager;
class StorageController;
class UiKit;
struct MainCanvas;

// Every screen of the game scene, each from its own builder, closed and registered with the
// canvas' view manager in drawing order: whatever is built later covers what came before.
class GameScreensBuilder {
 public:
  struct Context {
    UiKit& kit;
    const MainCanvas& canvas;
    const Configs* configs = nullptr;
    CoroutineManager* coroutineManager = nullptr;
    StorageController* storageController = nullptr;
    AnalyticsManager* analyticsManager = nullptr;
    IARManager* iarManager = nullptr;
  };

  static void Build(const Context& context);
};

}  // namespace salvo
