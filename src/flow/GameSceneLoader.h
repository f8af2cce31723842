#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace salvo {

class RemoteServiceManager;

// Tells the game scene that it has loaded: once the remote values have been fetched and
// activated, so that nothing in the scene reads them before.
class GameSceneLoader : public engine::Component {
 public:
  engine::Event<> OnSceneLoaded;

  void SetRemoteServiceManager(RemoteServiceManager* manager) { _remoteServiceManager = manager; }
  bool IsLoaded() const { return _loaded; }

  void Start() override;
  void OnDestroy() override;

 private:
  void OnFetchedRemoteConfigs();

  engine::Ref<RemoteServiceManager> _remoteServiceManager;
  bool _loaded = false;
};

}  // namespace salvo
