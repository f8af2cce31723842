/*
 * Fires OnSceneLoaded once: at once when there is no remote manager or it is already READY,
 * otherwise from the manager's event.
 */
#include "flow/GameSceneLoader.h"

#include "services/RemoteServiceManager.h"

namespace salvo {

void GameSceneLoader::Start() {
  RemoteServiceManager* remote = _remoteServiceManager.Get();
  if (!remote) {
    OnFetchedRemoteConfigs();
    return;
  }
  // Subscribed before the state is read and before Init, so an event raised during Init is still
  // heard.
  remote->OnFetchedRemoteConfigs.Add(this, &GameSceneLoader::OnFetchedRemoteConfigs);
  if (remote->State() == RemoteServiceManager::EState::READY)
    OnFetchedRemoteConfigs();
  else if (remote->State() == RemoteServiceManager::EState::CREATED)
    remote->Init();
}

void GameSceneLoader::OnDestroy() {
  if (RemoteServiceManager* remote = _remoteServiceManager.Get())
    remote->OnFetchedRemoteConfigs.Remove(this, &GameSceneLoader::OnFetchedRemoteConfigs);
}

void GameSceneLoader::OnFetchedRemoteConfigs() {
  if (_loaded) return;
  _loaded = true;
  OnSceneLoaded();
}

}  // namespace salvo
