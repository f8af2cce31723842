#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "services/EDependencyStatus.h"

namespace salvo {

// A remote-configuration service: values decided per player, fetched, then activated.
//
// Completions never run inside the call that started the operation: the service keeps them
// until DispatchCompletions(), which the game calls once per frame on the main thread. So every
// callback, and every read, happens on the main thread.
class IRemoteConfigService {
 public:
  virtual ~IRemoteConfigService() = default;

  virtual void CheckAndFixDependencies(std::function<void(EDependencyStatus)> done) = 0;
  // Touching the default app after a good status brings the service up.
  virtual void DefaultAppInstance() = 0;
  // A cache expiration of zero always asks for fresh values. `done` runs whether or not the
  // fetch succeeded; the flag says which.
  virtual void Fetch(double cacheExpirationSeconds, std::function<void(bool fetched)> done) = 0;
  // Afterwards the value reads return the fetched values.
  virtual void Activate(std::function<void()> done) = 0;
  // The active value of `key`: 0 and false when the key is unknown or not of that type.
  virtual std::int64_t GetLongValue(std::string_view key) const = 0;
  virtual bool GetBooleanValue(std::string_view key) const = 0;

  // Runs the completions that are ready (those queued before this call; ones queued while it
  // runs wait for the next call).
  virtual void DispatchCompletions() = 0;
};

}  // namespace salvo
