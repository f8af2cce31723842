/*
 * Registers the loading and game scenes with the engine and opens the first. Install makes the
 * remote service and the analytics sinks once and gives the same pair to both scenes' callbacks,
 * which keep their own shared pointers because they can run after Install has returned. The
 * loading scene is built whole in one call, managers and start view first, then the context that
 * links them; the game scene is built in steps that report progress.
 */
#include "scenes/LoadingSceneBuilder.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "flow/LoadingSceneContext.h"
#include "progress/StorageController.h"
#include "scenes/MainCanvasBuilder.h"
#include "scenes/StartViewBuilder.h"
#include "scenes/UiKit.h"
#include "screens/StartView.h"
#include "screens/ViewManager.h"
#include "services/AnalyticsManager.h"
#include "services/RemoteServiceManager.h"

namespace salvo {

namespace {

using engine::GameObject;

// The game scene's steps, then the caller's look at the finished scene.
engine::SceneBuild GameSteps(engine::Scene& scene, GameSceneBuilder::Resources& resources,
                             GameSceneBuilder::Options options,
                             LoadingSceneBuilder::GameBuilt gameBuilt) {
  // The steps fill `game` by reference across suspensions, so it lives in this coroutine's frame
  // and is declared before `steps`, to be destroyed after it.
  GameSceneBuilder::GameScene game;
  engine::SceneBuild steps =
      GameSceneBuilder::BuildSteps(scene, resources, std::move(options), game);
  // Each pass hands the inner progress on and suspends here; `gameBuilt` runs only after Step()
  // has returned false.
  while (steps.Step())
    co_yield steps.Progress();
  if (gameBuilt) gameBuilt(game);
}

}  // namespace

LoadingSceneBuilder::LoadingScene LoadingSceneBuilder::Build(
    engine::Scene& scene, GameSceneBuilder::Resources& resources,
    std::shared_ptr<IRemoteConfigService> service, std::shared_ptr<AnalyticsSinks> sinks) {
  LoadingScene built;
  built.scene = &scene;
  // Holds until Build returns, so every object and component below is made inside this scope.
  engine::Scene::ConstructionScope scope(scene);
  auto& camera = scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
  camera.SetBackgroundColor(UiKit::Colors::BackgroundDeep);

  GameObject& managers = scene.CreateObject("Managers");
  auto& storage =
      managers.AddComponent<StorageController>(*resources.settings, *resources.credentials);
  auto& analytics = managers.AddComponent<AnalyticsManager>();
  // The social SDK starts with the game scene: it takes nothing from this one.
  analytics.SetSinks(std::move(sinks));
  auto& remote = managers.AddComponent<RemoteServiceManager>(std::move(service));

  UiKit kit(scene, scene.engine().graphics);
  MainCanvas canvas = MainCanvasBuilder::Build(kit);
  StartView& start = StartViewBuilder::Build(kit, *canvas.safeArea);
  canvas.viewManager->AddView(start);
  canvas.viewManager->ShowView(EView::START, false);

  auto& context = scene.CreateObject("LoadingSceneContext").AddComponent<LoadingSceneContext>();
  // Setup takes pointers to the components made above, so the context comes after them.
  context.Setup({._storageController = &storage,
                 ._viewManager = canvas.viewManager,
                 ._analyticsManager = &analytics,
                 ._remoteServiceManager = &remote},
                resources.configs.RemoteConfigTimeLimit());

  built.context = &context;
  built.startView = &start;
  built.views = canvas.viewManager;
  built.storage = &storage;
  built.analytics = &analytics;
  built.remoteService = &remote;
  return built;
}

void LoadingSceneBuilder::Install(engine::Engine& engine, GameSceneBuilder::Resources& resources,
                                  const GameSceneBuilder::Options& options, GameBuilt gameBuilt,
                                  LoadingBuilt loadingBuilt) {
  std::shared_ptr<IRemoteConfigService> service =
      GameSceneBuilder::RemoteService(engine, resources.configs, options);
  std::shared_ptr<AnalyticsSinks> sinks = GameSceneBuilder::Analytics(options);
  // `options` is const, so the shared service and sinks go into a copy, from which the game scene
  // is built.
  GameSceneBuilder::Options gameOptions = options;
  gameOptions.remoteService = service;
  gameOptions.analyticsSinks = sinks;
  engine::SceneManager& scenes = engine.sceneManager;
  scenes.AddScene("Loading", [&resources, service, sinks, loadingBuilt](engine::Scene& scene) {
    LoadingScene loading = Build(scene, resources, service, sinks);
    if (loadingBuilt) loadingBuilt(loading);
    // An empty build: the call above has already made the whole scene, so no steps are left.
    return engine::SceneBuild();
  });
  scenes.AddScene("Game", [&resources, gameOptions, gameBuilt](engine::Scene& scene) {
    // Options and callback are copied into the coroutine's own parameters, so they last across its
    // suspensions; `resources` stays a reference.
    return GameSteps(scene, resources, gameOptions, gameBuilt);
  });
  scenes.LoadScene(LOADING_SCENE_BUILD_INDEX);
}

}  // namespace salvo
