#pragma once

#include <functional>
#include <memory>

#include "scenes/GameSceneBuilder.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace salvo {

class AnalyticsManager;
class IRemoteConfigService;
class LoadingSceneContext;
class RemoteServiceManager;
class StartView;
class StorageController;
class ViewManager;

// The game's two scenes: the loading scene, which opens first, shows the start screen and
// starts the remote configuration, and the game scene, which it loads in the background.
class LoadingSceneBuilder {
 public:
  // What was built, for tests.
  struct LoadingScene {
    engine::Scene* scene = nullptr;
    LoadingSceneContext* context = nullptr;
    StartView* startView = nullptr;
    ViewManager* views = nullptr;
    StorageController* storage = nullptr;
    AnalyticsManager* analytics = nullptr;
    RemoteServiceManager* remoteService = nullptr;
  };
  // Runs on the game scene once its last step is built, before any of it wakes.
  using GameBuilt = std::function<void(GameSceneBuilder::GameScene& game)>;
  // Hears the loading scene once it is built (tests look into it).
  using LoadingBuilt = std::function<void(const LoadingScene& loading)>;

  static constexpr int LOADING_SCENE_BUILD_INDEX = 0;

  // The loading scene in `scene`: its camera, the start screen on the main canvas, the
  // player's storage, analytics (into `sinks`, shared with the game scene; null: none), the
  // manager of the shared remote `service`, and its controller. The service must outlive the
  // scene (the game scene reads it afterwards).
  static LoadingScene Build(engine::Scene& scene, GameSceneBuilder::Resources& resources,
                            std::shared_ptr<IRemoteConfigService> service,
                            std::shared_ptr<AnalyticsSinks> sinks = nullptr);

  // Puts the loading scene (build index 0) and the game scene (build index 1) in the engine's
  // build and opens the loading scene. One remote service serves both. The resources must
  // outlive the engine's scenes.
  static void Install(engine::Engine& engine, GameSceneBuilder::Resources& resources,
                      const GameSceneBuilder::Options& options, GameBuilt gameBuilt = {},
                      LoadingBuilt loadingBuilt = {});
};

}  // namespace salvo
