/*
 * Drives the remote service through dependency check, fetch and activation, each step started from
 * the completion of the one before. Update pumps the service's completions, which is what carries
 * the chain forward. The getters go straight to the service whatever the state, and answer 0 or
 * false when there is none.
 */
#include "services/RemoteServiceManager.h"

#include "engine/core/Ref.h"
#include "util/Logger.h"

namespace salvo {

void RemoteServiceManager::Init() {
  // The state stays CREATED, so Init can still be called after SetService has supplied a service.
  if (!_service) {
    Logger::Log("Remote config: no service to start");
    return;
  }
  if (_state != EState::CREATED) {
    Logger::Log("Remote config: already started");
    return;
  }
  _state = EState::INITIALISING;
  // The reply may come after this component is gone (scene unloaded): then it is dropped.
  engine::Ref<RemoteServiceManager> self(this);
  _service->CheckAndFixDependencies([self](EDependencyStatus status) {
    if (!self) return;
    // On this path no fetch starts, the event is not raised and the state stays INITIALISING.
    if (status != EDependencyStatus::AVAILABLE) {
      Logger::Info("Remote config: could not resolve all dependencies: ",
                   DependencyStatusName(status));
      return;
    }
    self->_service->DefaultAppInstance();
    self->FetchRemoteConfigs();
    Logger::Log("Remote config: initialised");
  });
}

// Does not look at the state: called again on a READY manager, it goes back to FETCHING and raises
// the event once more after activation.
void RemoteServiceManager::FetchRemoteConfigs() {
  if (!_service) return;
  _state = EState::FETCHING;
  engine::Ref<RemoteServiceManager> self(this);
  // The fetch outcome does not matter: on failure the service keeps what it had.
  _service->Fetch(0.0, [self](bool /*fetched*/) {
    if (!self) return;
    self->_state = EState::ACTIVATING;
    self->_service->Activate([self] {
      // Checked again because the component may have gone between the fetch and the activation.
      if (!self) return;
      // Set before the event, so its handlers already see READY.
      self->_state = EState::READY;
      self->OnFetchedRemoteConfigs.Invoke();
    });
  });
}

std::int64_t RemoteServiceManager::GetRemoteConfigLongValue(std::string_view key) const {
  return _service ? _service->GetLongValue(key) : 0;
}

bool RemoteServiceManager::GetRemoteConfigBooleanValue(std::string_view key) const {
  return _service ? _service->GetBooleanValue(key) : false;
}

void RemoteServiceManager::Update() {
  if (_service) _service->DispatchCompletions();
}

}  // namespace salvo
