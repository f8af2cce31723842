#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "backend/BackendStore.h"
#include "backend/RemoteGroups.h"

namespace salvo::backend {

// The game's backend as a small HTTP server (cpp-httplib): tokens for a client id and secret,
// refreshes, visits, devices, the level, ad, campaign and push events, and the remote values of
// the player's variant group. Every path is served under any prefix of the game's base address
// ("<prefix>/api/v1/visit/"). Answers are JSON; an error is a 4xx or 5xx with
// {"status": "error", "alias": ..., "message": ...}; an expired access token is a 401 with
// alias "lifetime_token_off".
//
// Handlers run on the server's worker threads; the store serialises its own access. Requests
// are held to a body cap and read and write time limits; the log hook hears one line per
// request with its method, path and status, never its query, which holds secrets.
class BackendServer {
 public:
  struct Options {
    std::string clientId = "mobile_app_1";
    std::string clientSecret;  // must not be empty
    std::int64_t tokenLifetimeSeconds = 3600;
    std::size_t maxBodyBytes = 16 * 1024;
    std::function<std::int64_t()> clock;             // seconds; empty: the wall clock
    std::function<void(std::string_view line)> log;  // empty: nothing
    // Tests: the method and the request target (path and query, as sent) of every request.
    std::function<void(const std::string& method, const std::string& target)> received;
  };

  BackendServer(BackendStore& store, RemoteGroups groups, Options options);
  ~BackendServer();
  BackendServer(const BackendServer&) = delete;
  BackendServer& operator=(const BackendServer&) = delete;

  // Binds `address` at `port` (0: a free one). False, with `why`, when it cannot.
  bool Bind(const std::string& address, int port, std::string& why);
  int Port() const { return port_; }
  // Serves on a thread of its own until Stop.
  void Start();
  // Stops serving and waits for the requests being handled.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace salvo::backend
