/*
 * Answers remote-configuration calls from plain fields and holds every completion back until the
 * test asks for it. Calls that take a callback note themselves in the journal and queue the
 * callback; DispatchCompletions then runs the queue. Reads come from the active maps, which
 * Activate fills from the fetched ones.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "services/IRemoteConfigService.h"

namespace salvo::testing {

// A remote-configuration service the test controls: the status it reports, the values it
// holds before and after activation, and a journal of every call.
class FakeRemoteConfigService final : public IRemoteConfigService {
 public:
  EDependencyStatus status = EDependencyStatus::AVAILABLE;
  bool fetchSucceeds = true;
  std::map<std::string, std::int64_t, std::less<>> longs;         // active values
  std::map<std::string, bool, std::less<>> booleans;              // active values
  std::map<std::string, std::int64_t, std::less<>> fetchedLongs;  // become active on Activate
  std::map<std::string, bool, std::less<>> fetchedBooleans;

  std::vector<std::string> calls;  // "check", "app", "fetch", "activate", in order
  int fetches = 0;
  int activations = 0;
  double lastCacheExpiration = -1.0;

  void CheckAndFixDependencies(std::function<void(EDependencyStatus)> done) override {
    calls.push_back("check");
    // The status is read at dispatch, not here, so a test may still change it in between.
    pending_.push_back([this, done] { done(status); });
  }
  void DefaultAppInstance() override { calls.push_back("app"); }
  void Fetch(double cacheExpirationSeconds, std::function<void(bool)> done) override {
    calls.push_back("fetch");
    ++fetches;
    lastCacheExpiration = cacheExpirationSeconds;
    pending_.push_back([this, done] { done(fetchSucceeds); });
  }
  void Activate(std::function<void()> done) override {
    calls.push_back("activate");
    ++activations;
    // The copy happens at once; only the callback waits for dispatch. Fetched keys overwrite
    // active ones, and active keys that were not fetched stay.
    if (fetchSucceeds) {
      for (const auto& [k, v] : fetchedLongs)
        longs[k] = v;
      for (const auto& [k, v] : fetchedBooleans)
        booleans[k] = v;
    }
    pending_.push_back(done);
  }
  std::int64_t GetLongValue(std::string_view key) const override {
    reads.push_back("long:" + std::string(key));
    auto it = longs.find(key);
    return it == longs.end() ? 0 : it->second;
  }
  bool GetBooleanValue(std::string_view key) const override {
    reads.push_back("bool:" + std::string(key));
    auto it = booleans.find(key);
    return it == booleans.end() ? false : it->second;
  }
  void DispatchCompletions() override {
    // Swapped out first, so a callback that calls Fetch or Activate does not disturb this loop;
    // its completion waits for the next dispatch.
    std::vector<std::function<void()>> ready;
    ready.swap(pending_);
    for (auto& fn : ready)
      fn();
  }

  size_t Pending() const { return pending_.size(); }
  // Mutable because the const getters append to it.
  mutable std::vector<std::string> reads;  // every value read, in order

 private:
  std::vector<std::function<void()>> pending_;
};

}  // namespace salvo::testing
