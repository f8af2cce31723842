/*
 * Tracks HTTP requests by id from Send to their answer, leaving the transfer itself to a
 * replaceable backend. Send files each request in inFlight_, then either starts it or queues a
 * refusal. Poll must be called regularly: it gathers refusals and backend answers and passes them
 * to Finish, which runs the callback and completes the operation. A request tied to a component is
 * dropped without its callback once that component is gone.
 */
#include "engine/platform/Http.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/core/CallbackGuard.h"
#include "engine/platform/HttpUrl.h"
#include "engine/scene/Component.h"

namespace engine {

void HttpNullBackend::Start(std::uint64_t id, const HttpRequest& /*request*/,
                            const HttpLimits& /*limits*/) {
  started_.push_back(id);
}

void HttpNullBackend::Cancel(std::uint64_t id) {
  for (auto it = started_.begin(); it != started_.end(); ++it) {
    if (*it == id) {
      started_.erase(it);
      return;
    }
  }
}

// Fails each recorded request on the next poll, so callers still get an answer when no real
// backend is set.
void HttpNullBackend::Poll(std::vector<std::pair<std::uint64_t, HttpResponse>>& finished) {
  for (std::uint64_t id : started_)
    finished.push_back({id, HttpResponse{false, 0, {}, ERROR_TEXT}});
  started_.clear();
}

// self_ is a shared cell holding this client's address; fetchers keep a weak pointer to it and can
// tell when the client is gone.
Http::Http()
    : backend_(std::make_unique<HttpNullBackend>()), self_(std::make_shared<Http*>(this)) {}

Http::~Http() {
  *self_ = nullptr;
  // Dropped unanswered: whoever waited is going too.
  for (auto& [id, request] : inFlight_)
    request.operation->cancelled_ = true;
  inFlight_.clear();
  backend_.reset();
}

// Requests of the old backend are marked cancelled and their callbacks never run. Passing null
// brings back the null backend.
void Http::SetBackend(std::unique_ptr<HttpBackend> backend) {
  for (auto& [id, request] : inFlight_)
    request.operation->cancelled_ = true;
  inFlight_.clear();
  refused_.clear();
  backend_ = backend ? std::move(backend) : std::make_unique<HttpNullBackend>();
}

// Returns why a request must not be sent, or an empty string when it may go. Line breaks are
// refused because one inside a name or value would start a new header line.
std::string Http::Refusal(const HttpRequest& request) {
  for (const auto& [name, value] : request.headers) {
    for (std::string_view part : {std::string_view(name), std::string_view(value)})
      if (part.find_first_of("\r\n") != std::string_view::npos)
        return "a request header holds a line break";
  }
  std::string why;
  std::optional<HttpUrlParts> url = ParseHttpUrl(request.url, why);
  if (!url) return "refused: " + why;
  if (IsReservedHostName(url->host)) {
    // insert reports true only for a host not seen before, so repeated requests to it do not
    // repeat the message.
    if (reportedHosts_.insert(url->host).second && report_)
      report_("HTTP: " + url->host +
              " is a reserved name, not a real server; no request goes to it");
    return "refused: not a real server";
  }
  return {};
}

std::shared_ptr<HttpOperation> Http::Send(HttpRequest request, Component* host, Done done) {
  auto operation = std::make_shared<HttpOperation>();
  const std::uint64_t id = nextId_++;
  InFlightRequest& entry = inFlight_[id];
  entry.operation = operation;
  entry.host = Ref<Component>(host);
  // A null Ref alone cannot tell "never had a host" from "the host is gone"; this flag keeps the
  // two apart.
  entry.hosted = host != nullptr;
  entry.done = std::move(done);
  if (std::string why = Refusal(request); !why.empty()) {
    // The refusal waits for the next Poll, so the callback does not run before the caller has its
    // operation.
    refused_.push_back({id, HttpResponse{false, 0, {}, std::move(why)}});
    return operation;
  }
  backend_->Start(id, request, limits_);
  return operation;
}

void Http::Cancel(HttpOperation& operation) {
  for (auto it = inFlight_.begin(); it != inFlight_.end(); ++it) {
    if (it->second.operation.get() != &operation) continue;
    const std::uint64_t id = it->first;
    backend_->Cancel(id);
    for (auto r = refused_.begin(); r != refused_.end(); ++r) {
      if (r->first == id) {
        refused_.erase(r);
        break;
      }
    }
    // The callback runs right here, inside Cancel. Finish also erases the entry, so the iterator
    // is dead afterwards and the loop has to end.
    Finish(id, HttpResponse{false, 0, {}, CANCELLED_TEXT});
    return;
  }
}

void Http::CancelAll() {
  // Ids are copied first because Finish erases entries and callbacks may send or cancel. Requests
  // sent from those callbacks are not in the list and stay in flight.
  std::vector<std::uint64_t> ids;
  for (const auto& [id, request] : inFlight_)
    ids.push_back(id);
  refused_.clear();
  for (std::uint64_t id : ids) {
    backend_->Cancel(id);
    Finish(id, HttpResponse{false, 0, {}, CANCELLED_TEXT});
  }
}

void Http::DropGoneHosts() {
  for (auto it = inFlight_.begin(); it != inFlight_.end();) {
    if (it->second.hosted && !it->second.host) {
      backend_->Cancel(it->first);
      it->second.operation->cancelled_ = true;
      it = inFlight_.erase(it);
    } else {
      ++it;
    }
  }
}

void Http::Finish(std::uint64_t id, HttpResponse response) {
  auto it = inFlight_.find(id);
  if (it == inFlight_.end()) return;
  InFlightRequest request = std::move(it->second);
  // Erased before the callback runs, so the callback can change inFlight_ freely and a second
  // answer for this id finds nothing.
  inFlight_.erase(it);
  if (request.hosted && !request.host) {
    request.operation->cancelled_ = true;
    return;
  }
  // Has to come before the next line, which moves the response away.
  request.operation->cancelled_ = response.error == CANCELLED_TEXT && !response.ok;
  request.operation->response_ = std::move(response);
  if (request.done) {
    const Component* host = request.host.Get();
    CallbackGuard::Run({"HTTP answer", host, nullptr},
                       [&] { request.done(request.operation->Response()); });
  }
  request.operation->Complete();
}

void Http::Poll() {
  DropGoneHosts();
  std::vector<std::pair<std::uint64_t, HttpResponse>> finished;
  // Swapped out so that a request refused during these callbacks is queued for the next Poll.
  finished.swap(refused_);
  backend_->Poll(finished);
  // Callbacks may send more requests or cancel others; each answer is looked up as it comes.
  for (auto& [id, response] : finished)
    Finish(id, std::move(response));
}

// Polls at least once, even with a timeout of 0, and also waits for requests that callbacks send
// meanwhile. Whatever is unanswered when time runs out stays in flight.
void Http::Flush(int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  Poll();
  while (!inFlight_.empty()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    // Waits in slices: with 50 ms left it sleeps at most 20, then polls again, which also drops
    // requests whose host has gone.
    Wait(static_cast<int>(std::min<long long>(left.count(), 20)));
    Poll();
  }
}

void Http::Wait(int timeoutMs) {
  // A queued refusal is already an answer, so sleeping would only delay it.
  if (!refused_.empty()) return;
  backend_->Wait(timeoutMs);
}

Http::TextFetch Http::Fetcher(Component* host) {
  std::weak_ptr<Http*> self = self_;
  Ref<Component> owner(host);
  const bool hosted = host != nullptr;
  return [self, owner, hosted](const std::string& url,
                               std::function<void(bool ok, std::string bodyOrReason)> done) {
    std::shared_ptr<Http*> client = self.lock();
    // The returned function may outlive the client or its host; then done is called at once
    // instead of from a later Poll.
    if (!client || !*client || (hosted && !owner)) {
      if (done) done(false, "the HTTP client is gone");
      return;
    }
    HttpRequest request;
    request.url = url;
    (*client)->Send(std::move(request), owner.Get(),
                    [done = std::move(done)](const HttpResponse& response) {
                      if (!done) return;
                      if (response.ok)
                        done(true, response.body);
                      else
                        done(false, response.error);
                    });
  };
}

}  // namespace engine
