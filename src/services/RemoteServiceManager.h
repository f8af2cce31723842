#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "services/IRemoteConfigService.h"

namespace salvo {

// Starts the remote-configuration service, fetches and activates its values, and says when
// that is done. Every instance reads the same service, so any of them answers alike.
class RemoteServiceManager : public engine::Component {
 public:
  enum class EState { CREATED, INITIALISING, FETCHING, ACTIVATING, READY };

  explicit RemoteServiceManager(std::shared_ptr<IRemoteConfigService> service = nullptr)
      : _service(std::move(service)) {}

  // Raised once the fetched values are active.
  engine::Event<> OnFetchedRemoteConfigs;

  void SetService(std::shared_ptr<IRemoteConfigService> service) { _service = std::move(service); }
  EState State() const { return _state; }

  // Checks the service's dependencies, then fetches. The event can only come in a later frame.
  void Init();
  void FetchRemoteConfigs();
  std::int64_t GetRemoteConfigLongValue(std::string_view key) const;
  bool GetRemoteConfigBooleanValue(std::string_view key) const;

  // Service completions are delivered here, on the main thread.
  void Update() override;

 private:
  std::shared_ptr<IRemoteConfigService> _service;
  EState _state = EState::CREATED;
};

}  // namespace salvo
