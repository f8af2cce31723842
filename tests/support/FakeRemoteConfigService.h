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

  // The fetch's answer waits for ReleaseFetch (a slow backend, or one that never answers).
  bool holdFetch = false;
  // Hears each call as it is made, by its name in `calls`.
  std::function<void(const std::string&)> onCall;

  std::vector<std::string> calls;  // "check", "app", "fetch", "activate", in order
  int fetches = 0;
  int activations = 0;
  double lastCacheExpiration = -1.0;

  void CheckAndFixDependencies(std::function<void(EDependencyStatus)> done) override {
    Note("check");
    pending_.push_back([this, done] { done(status); });
  }
  void DefaultAppInstance() override { Note("app"); }
  void Fetch(double cacheExpirationSeconds, std::function<void(bool)> done) override {
    Note("fetch");
    ++fetches;
    lastCacheExpiration = cacheExpirationSeconds;
    if (holdFetch) {
      held_ = [this, done] { done(fetchSucceeds); };
      return;
    }
    pending_.push_back([this, done] { done(fetchSucceeds); });
  }
  void Activate(std::function<void()> done) override {
    Note("activate");
    ++activations;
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
    std::vector<std::function<void()>> ready;
    ready.swap(pending_);
    for (auto& fn : ready)
      fn();
  }

  // The held fetch answers with the next dispatch.
  void ReleaseFetch() {
    if (held_) pending_.push_back(std::move(held_));
    held_ = nullptr;
  }
  bool FetchHeld() const { return static_cast<bool>(held_); }

  size_t Pending() const { return pending_.size(); }
  // Mutable because the const getters append to it.
  mutable std::vector<std::string> reads;  // every value read, in order

 private:
  void Note(const std::string& call) {
    calls.push_back(call);
    if (onCall) onCall(call);
  }

  std::vector<std::function<void()>> pending_;
  std::function<void()> held_;
};

}  // namespace salvo::testing
