#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/platform/HttpBackend.h"
#include "engine/routine/AsyncOperation.h"

namespace engine {

class Component;

// One request in flight and, once done, its answer. A routine waits for it with `co_await`:
//
//   std::shared_ptr<HttpOperation> op = engine().http.Send({.url = url}, this);
//   co_await *op;
//   if (op->Response().ok) Use(op->Response().body);
class HttpOperation final : public AsyncOperation {
 public:
  const HttpResponse& Response() const { return response_; }
  // Dropped before an answer: its host went away, the program ended, or it was cancelled.
  bool Cancelled() const { return cancelled_; }

 private:
  friend class Http;
  HttpResponse response_;
  bool cancelled_ = false;
};

// The engine's HTTP client (the engine's `http`). Send returns at once; the backend (libcurl
// in the game, nothing at all in a fresh engine) moves the bytes, and the engine polls it once
// a frame on the main thread, just before routines resume, so every answer (and every callback)
// arrives on the main thread and a routine that waits on it goes on in the same frame.
//
// What leaves the machine is checked first, and a refused request fails at the next poll with
// no name lookup and no connection: anything but an absolute http or https address, a header
// with a line break, and a host with a reserved name (.example, .invalid, .test, names under
// .localhost), which can only be a placeholder; each reserved host is reported once.
//
// A request sent with a host component is dropped, unanswered, when that component is gone
// (its scene ended); every request still in flight is dropped when the client goes, at the
// end of the program. Cancel() and CancelAll() answer theirs with the error "cancelled".
class Http {
 public:
  using Done = std::function<void(const HttpResponse& response)>;
  using Report = std::function<void(std::string_view line)>;
  // Requests `url` with GET and completes with the body (ok) or the reason it failed: the
  // shape of RemoteConfigService::Fetcher.
  using TextFetch = std::function<void(const std::string& url,
                                       std::function<void(bool ok, std::string bodyOrReason)>)>;

  static constexpr const char* CANCELLED_TEXT = "cancelled";

  // With the null backend: no request ever leaves the machine.
  Http();
  ~Http();
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  // Replaces the backend (null: the null backend); what was in flight is dropped unanswered.
  void SetBackend(std::unique_ptr<HttpBackend> backend);
  HttpBackend& Backend() { return *backend_; }
  // For requests sent from now on.
  void SetLimits(const HttpLimits& limits) { limits_ = limits; }
  const HttpLimits& Limits() const { return limits_; }
  // Hears the one line said about each refused reserved host (empty: nothing is said).
  void SetReport(Report report) { report_ = std::move(report); }

  // Starts `request`. `host` (may be null) ties it to a component: when that is gone the
  // request is dropped and `done` is never called. `done` runs on the main thread when the
  // answer is in, before the operation completes.
  std::shared_ptr<HttpOperation> Send(HttpRequest request, Component* host = nullptr,
                                      Done done = {});
  void Cancel(HttpOperation& operation);
  void CancelAll();

  // Once a frame (the engine does it): answers what has finished.
  void Poll();
  // Blocks up to `timeoutMs` until a request has something to do; for tools and tests that
  // step frames as fast as they can.
  void Wait(int timeoutMs);
  // Requests not yet answered.
  std::size_t InFlight() const { return inFlight_.size(); }
  // At the end of a run, after the last frame: lets what is in flight finish for up to
  // `timeoutMs` of wall time (answers and callbacks as in a frame), so the last events of a
  // session are not lost on a quick quit. What is still going then is dropped with the client.
  void Flush(int timeoutMs);

  // RemoteConfigService::Fetcher on this client: GET with the limits in force, the body on a
  // 2xx answer, else the error text. `host` as for Send.
  TextFetch Fetcher(Component* host = nullptr);

 private:
  struct InFlightRequest {
    std::shared_ptr<HttpOperation> operation;
    Ref<Component> host;
    bool hosted = false;
    Done done;
  };

  // Why `request` may not go out; empty when it may.
  std::string Refusal(const HttpRequest& request);
  void Finish(std::uint64_t id, HttpResponse response);
  void DropGoneHosts();

  std::unique_ptr<HttpBackend> backend_;
  HttpLimits limits_;
  Report report_;
  std::map<std::uint64_t, InFlightRequest> inFlight_;
  // Refused before the backend saw them, answered at the next poll.
  std::vector<std::pair<std::uint64_t, HttpResponse>> refused_;
  std::set<std::string, std::less<>> reportedHosts_;
  std::uint64_t nextId_ = 1;
  // Keeps fetchers from reaching a client that is gone.
  std::shared_ptr<Http*> self_;
};

}  // namespace engine
