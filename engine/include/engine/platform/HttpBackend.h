#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
  enum class Method { GET, POST };

  Method method = Method::GET;
  std::string url;
  // Sent as given, in order; a name or value with a line break is refused.
  std::vector<std::pair<std::string, std::string>> headers;
  // A POST's body; a POST with none sends an empty form.
  std::string body;

  static HttpRequest Get(std::string url) {
    HttpRequest r;
    r.url = std::move(url);
    return r;
  }
  static HttpRequest Post(std::string url, std::string body = {},
                          std::vector<std::pair<std::string, std::string>> headers = {}) {
    HttpRequest r;
    r.method = Method::POST;
    r.url = std::move(url);
    r.body = std::move(body);
    r.headers = std::move(headers);
    return r;
  }
};

struct HttpResponse {
  bool ok = false;   // an answer came with a 2xx status
  long status = 0;   // the HTTP status; 0 when no answer came
  std::string body;  // what came, an error status's too; empty on a network failure
  // The client's description of the network or HTTP error; empty when ok.
  std::string error;
};

// Limits every request is held to. The game takes them from its settings.
struct HttpLimits {
  int connectTimeoutMs = 3000;
  int totalTimeoutMs = 8000;
  std::size_t maxResponseBytes = std::size_t{1} << 20;  // a longer answer fails
};

// What moves the bytes: libcurl for a real run, or nothing at all (the null backend, which a
// fresh engine has, so headless tests and tools never touch the network). Called on the main
// thread only, by Http.
class HttpBackend {
 public:
  virtual ~HttpBackend() = default;

  // Starts a request that Http has already checked; `id` names it in Poll's answers.
  virtual void Start(std::uint64_t id, const HttpRequest& request, const HttpLimits& limits) = 0;
  // Drops a request; it is not answered.
  virtual void Cancel(std::uint64_t id) = 0;
  // Moves the requests that have finished since the last call into `finished`. Never blocks.
  virtual void Poll(std::vector<std::pair<std::uint64_t, HttpResponse>>& finished) = 0;
  // Blocks up to `timeoutMs` until a request has something to do (for tools and tests that
  // step frames as fast as they can and want to wait on the network, not spin).
  virtual void Wait(int timeoutMs) = 0;
};

// Answers every request, at the next poll, with a network failure.
class HttpNullBackend final : public HttpBackend {
 public:
  static constexpr const char* ERROR_TEXT = "no network in this run";

  void Start(std::uint64_t id, const HttpRequest& request, const HttpLimits& limits) override;
  void Cancel(std::uint64_t id) override;
  void Poll(std::vector<std::pair<std::uint64_t, HttpResponse>>& finished) override;
  void Wait(int /*timeoutMs*/) override {}

 private:
  std::vector<std::uint64_t> started_;
};

}  // namespace engine
