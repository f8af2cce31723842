/*
 * Runs HTTP transfers side by side on one libcurl multi handle. Start sets up an easy handle in a
 * Transfer and files it under the request's id; a request that fails during setup goes to early_
 * instead. Data moves only while Poll runs curl, which calls OnBody to collect the body. Poll then
 * turns ended transfers into responses and frees them, while Wait just sleeps until there is
 * network activity or the time is up.
 */
#include "engine/platform/HttpCurlBackend.h"

#include <curl/curl.h>

#include <mutex>

namespace engine {

namespace {

CURLM* Multi(void* multi) {
  return static_cast<CURLM*>(multi);
}

// curl's global setup runs once per process, and its result is kept: after a failure, later calls
// return false without trying again.
bool GlobalInit() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ok;
}

}  // namespace

struct HttpCurlBackend::Transfer {
  std::uint64_t id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  std::size_t cap = 0;
  bool overflowed = false;
  char errorText[CURL_ERROR_SIZE] = {};

  // The easy handle goes first because it still points at the header list. A handle added to the
  // multi handle must be removed from it before this runs.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

namespace {

// The size cap holds here, while the body comes: a longer answer stops the transfer at once,
// so a server sending endless bytes costs no more than the cap.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<HttpCurlBackend::Transfer*>(user);
  const size_t n = size * count;
  // body never grows past cap, so the subtraction cannot wrap. With a cap of 100 and 60 bytes
  // held, a chunk of 50 exceeds the 40 left and is refused whole.
  if (n > t->cap - t->body.size()) {
    t->overflowed = true;
    return 0;  // curl ends the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

std::string NetworkError(CURLcode code, const HttpCurlBackend::Transfer& t) {
  // The cap is checked first, since curl itself would report OnBody's refusal only as a write
  // error.
  if (t.overflowed || code == CURLE_FILESIZE_EXCEEDED)
    return "the answer is larger than " + std::to_string(t.cap) + " bytes";
  // curl's detail names the host or the reason (it never holds the address's query); its
  // plain text for the code when there is none.
  return t.errorText[0] ? std::string(t.errorText) : std::string(curl_easy_strerror(code));
}

}  // namespace

std::unique_ptr<HttpCurlBackend> HttpCurlBackend::Create(std::string& why) {
  if (!GlobalInit()) {
    why = "libcurl could not start";
    return nullptr;
  }
  CURLM* multi = curl_multi_init();
  if (!multi) {
    why = "libcurl could not start";
    return nullptr;
  }
  return std::unique_ptr<HttpCurlBackend>(new HttpCurlBackend(multi));
}

HttpCurlBackend::HttpCurlBackend(void* multi) : multi_(multi) {}

HttpCurlBackend::~HttpCurlBackend() {
  // Each easy handle leaves the multi handle before it is freed, and the multi handle is freed
  // last.
  for (auto& [id, t] : transfers_)
    curl_multi_remove_handle(Multi(multi_), t->easy);
  transfers_.clear();
  curl_multi_cleanup(Multi(multi_));
}

void HttpCurlBackend::Start(std::uint64_t id, const HttpRequest& request,
                            const HttpLimits& limits) {
  auto t = std::make_unique<Transfer>();
  t->easy = curl_easy_init();
  if (!t->easy) {
    early_.push_back({id, HttpResponse{false, 0, {}, "out of memory"}});
    return;
  }
  CURL* e = t->easy;
  t->id = id;
  t->cap = limits.maxResponseBytes;
  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Redirects are not followed: a 302 comes back as a failed response with the error "HTTP error
  // 302".
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeoutMs));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeoutMs));
  // Lets curl give up early when the server announces too large a size; OnBody covers answers that
  // announce none.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxResponseBytes));
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // whatever this curl can decode
  // curl keeps these pointers for the whole transfer. They stay valid when t moves into
  // transfers_, because only the unique_ptr moves, not the Transfer.
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  if (request.method == HttpRequest::Method::POST) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // The size must be set before COPYPOSTFIELDS, which otherwise measures up to the first zero
    // byte. The body is copied because the request need not outlive Start.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  for (const auto& [name, value] : request.headers) {
    const std::string line = name + ": " + value;
    // On failure the old list is left intact and still belongs to the Transfer, whose destructor
    // frees it on the early return.
    curl_slist* more = curl_slist_append(t->headers, line.c_str());
    if (!more) {
      early_.push_back({id, HttpResponse{false, 0, {}, "out of memory"}});
      return;
    }
    t->headers = more;
  }
  if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  if (curl_multi_add_handle(Multi(multi_), e) != CURLM_OK) {
    early_.push_back({id, HttpResponse{false, 0, {}, "the request could not be started"}});
    return;
  }
  transfers_[id] = std::move(t);
}

// The id may be in either place, or in neither if it was already answered; then nothing happens.
void HttpCurlBackend::Cancel(std::uint64_t id) {
  auto it = transfers_.find(id);
  if (it != transfers_.end()) {
    curl_multi_remove_handle(Multi(multi_), it->second->easy);
    transfers_.erase(it);
  }
  for (auto e = early_.begin(); e != early_.end(); ++e) {
    if (e->first == id) {
      early_.erase(e);
      break;
    }
  }
}

void HttpCurlBackend::Poll(std::vector<std::pair<std::uint64_t, HttpResponse>>& finished) {
  // Setup failures are handed over before the empty check, since they have no transfer.
  for (auto& early : early_)
    finished.push_back(std::move(early));
  early_.clear();
  if (transfers_.empty()) return;
  int running = 0;
  curl_multi_perform(Multi(multi_), &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* e = message->easy_handle;
    const CURLcode code = message->data.result;
    Transfer* raw = nullptr;
    curl_easy_getinfo(e, CURLINFO_PRIVATE, &raw);
    if (!raw) continue;
    const std::uint64_t id = raw->id;
    auto it = transfers_.find(id);
    if (it == transfers_.end() || it->second.get() != raw) continue;
    Transfer& t = *it->second;
    HttpResponse response;
    if (code == CURLE_OK) {
      curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &response.status);
      response.body = std::move(t.body);
      // Only 200 to 299 counts as ok; a 404 keeps its status and body but carries an error.
      response.ok = response.status >= 200 && response.status < 300;
      if (!response.ok) response.error = "HTTP error " + std::to_string(response.status);
    } else {
      // A body cut short (a closed connection, the size cap, the time limit) is no answer.
      response.error = NetworkError(code, t);
    }
    // Removing the handle invalidates message, and erasing the entry destroys t, so the code, id
    // and response were taken out beforehand.
    curl_multi_remove_handle(Multi(multi_), e);
    transfers_.erase(it);
    finished.push_back({id, std::move(response)});
  }
}

void HttpCurlBackend::Wait(int timeoutMs) {
  if (transfers_.empty() || timeoutMs <= 0) return;
  int events = 0;
  curl_multi_poll(Multi(multi_), nullptr, 0, timeoutMs, &events);
}

}  // namespace engine
