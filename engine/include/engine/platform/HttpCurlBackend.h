#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/HttpBackend.h"

namespace engine {

// libcurl's multi interface, driven from the main thread: Poll lets every transfer do what it
// can without waiting (name lookups run on curl's own resolver threads), so a frame never
// waits on the network. Every transfer verifies TLS, speaks http or https only (redirects are
// not followed), raises no signals, and stops at the limits' times and size.
class HttpCurlBackend final : public HttpBackend {
 public:
  // Nothing when libcurl cannot start (out of memory); `why` says so.
  static std::unique_ptr<HttpCurlBackend> Create(std::string& why);
  ~HttpCurlBackend() override;

  void Start(std::uint64_t id, const HttpRequest& request, const HttpLimits& limits) override;
  void Cancel(std::uint64_t id) override;
  void Poll(std::vector<std::pair<std::uint64_t, HttpResponse>>& finished) override;
  void Wait(int timeoutMs) override;

  struct Transfer;

 private:
  explicit HttpCurlBackend(void* multi);

  void* multi_;  // CURLM
  std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
  // Requests that failed before they reached curl, answered at the next poll.
  std::vector<std::pair<std::uint64_t, HttpResponse>> early_;
};

}  // namespace engine
