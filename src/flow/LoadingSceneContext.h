#pragma once

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"

namespace salvo {

class AnalyticsManager;
class RemoteServiceManager;
class StorageController;
class ViewManager;

// The loading scene's controller: records a first launch, starts the remote configuration and
// loads the game scene behind the start screen's progress bar; the game scene takes over only
// once it has loaded to its last stage and the remote values are active, or, when the remote
// service cannot start or never answers, once the time limit has passed (then the game opens
// with the values the service holds).
class LoadingSceneContext : public engine::Component {
 public:
  // Percent shown by the fake progress animation, and its seconds.
  static constexpr float LOADING_MAX_VALUE = 90.0f;
  static constexpr float LOADING_TIME = 3.0f;
  // The game scene's place in the build.
  static constexpr int GAME_SCENE_BUILD_INDEX = 1;

  struct References {
    StorageController* _storageController = nullptr;
    ViewManager* _viewManager = nullptr;
    AnalyticsManager* _analyticsManager = nullptr;
    RemoteServiceManager* _remoteServiceManager = nullptr;
  };

  // Scene set-up, before the component wakes. `remoteTimeLimit`: real seconds the game waits
  // for the remote values before it opens without them.
  void Setup(const References& references, float remoteTimeLimit);

  // Handler of RemoteServiceManager::OnFetchedRemoteConfigs.
  void OnConfigsSetup();
  // The loading routine.
  engine::Routine LoadAsyncScene();

  bool AllowSceneActivation() const { return _allowSceneActivation; }
  // The game scene's load while the routine runs; null before and after.
  engine::SceneLoadOperation* AsyncLoad() const { return _asyncLoad.Get(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Lets the game open without the remote values once the time limit has passed; says so once.
  void CheckTimeLimit();

  engine::Ref<StorageController> _storageController;
  engine::Ref<ViewManager> _viewManager;
  engine::Ref<AnalyticsManager> _analyticsManager;
  engine::Ref<RemoteServiceManager> _remoteServiceManager;
  bool _allowSceneActivation = false;
  engine::Ref<engine::SceneLoadOperation> _asyncLoad;

  float _remoteTimeLimit = 0.0f;
  double _waited = 0.0;
};

}  // namespace salvo
