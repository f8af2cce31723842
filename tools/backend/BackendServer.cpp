/*
 * Serves the game's backend protocol over HTTP and turns each request into calls on the store.
 * Install registers the routes; each handler checks its parameters, then the client or the access
 * token, then writes to the store and answers in JSON. Helpers report malformed input by throwing
 * BadRequest, which the route wrappers turn into a 400, while failed client and token checks write
 * their own 401 and tell the caller to stop. The owner calls Bind, then Start, which runs the
 * listening loop on its own thread, and Stop or the destructor ends it.
 */
#include "backend/BackendServer.h"

#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace salvo::backend {

namespace {

using Json = nlohmann::json;
using httplib::Request;
using httplib::Response;

// The longest query value taken; a longer one is a malformed request.
constexpr std::size_t kMaxValueBytes = 1024;

std::string Hex(const unsigned char* bytes, std::size_t n) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    // High half first: the byte 0xaf becomes "af", so the text is twice as long as the input.
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 0xf];
  }
  return out;
}

// A fresh token: 32 random bytes as hex.
std::string NewToken() {
  unsigned char bytes[32];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes");
  return Hex(bytes, sizeof bytes);
}

// What the store keeps of a token: its SHA-256, so a copy of the database lets no one in.
std::string HashOf(const std::string& token) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("no digest");
  return Hex(digest, length);
}

// Compares without leaking, by its time, how much of a guess was right.
bool SameSecret(const std::string& given, const std::string& expected) {
  // The lengths must match first, as CRYPTO_memcmp reads the same number of bytes from both
  // strings.
  if (given.size() != expected.size()) return false;
  return CRYPTO_memcmp(given.data(), expected.data(), given.size()) == 0;
}

void Reply(Response& res, int status, const Json& body) {
  res.status = status;
  // The replace handler swaps invalid UTF-8 for a replacement character; the default one would
  // throw while the answer is being written.
  res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}

void Fail(Response& res, int status, const std::string& alias, const std::string& message) {
  Reply(res, status, Json{{"status", "error"}, {"alias", alias}, {"message", message}});
}

// A malformed request, named by what is wrong with it, never by the value.
struct BadRequest {
  std::string message;
};

}  // namespace

// The state the handlers share. The store is held by reference and must outlive the server; the
// routes capture this object's address, so it must not move once Install has run.
struct BackendServer::Impl {
  BackendStore& store;
  RemoteGroups groups;
  Options options;
  httplib::Server server;
  // Set by the serving thread when its loop returns, so that Start does not wait for ever on a
  // loop that ended at once.
  std::atomic<bool> listenEnded{false};

  Impl(BackendStore& s, RemoteGroups g, Options o)
      : store(s), groups(std::move(g)), options(std::move(o)) {}

  std::int64_t Now() const {
    if (options.clock) return options.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }

  // The value of `name`; "" when absent (and `required` false).
  static std::string Param(const Request& req, const char* name, bool required = false) {
    if (!req.has_param(name)) {
      if (required) throw BadRequest{std::string(name) + " is missing"};
      return {};
    }
    // A repeated parameter is refused rather than one of its values being picked silently.
    if (req.get_param_value_count(name) > 1)
      throw BadRequest{std::string(name) + " is given more than once"};
    std::string value = req.get_param_value(name);
    if (value.size() > kMaxValueBytes) throw BadRequest{std::string(name) + " is too long"};
    if (required && value.empty()) throw BadRequest{std::string(name) + " is empty"};
    return value;
  }

  // Accepts one to nine decimal digits, so an accepted number is at most 999999999 and fits in 32
  // bits. The text is returned as sent: "007" stays "007", while "-1" and ten digits are refused.
  static std::string LevelParam(const Request& req, const char* name) {
    std::string value = Param(req, name, true);
    bool digits = value.size() <= 9;
    for (char c : value)
      digits = digits && c >= '0' && c <= '9';
    if (!digits) throw BadRequest{std::string(name) + " is not a level number"};
    return value;
  }

  // The body as a JSON object; an empty body reads as {}.
  static Json BodyObject(const Request& req) {
    if (req.body.empty()) return Json::object();
    // With exceptions off, a parse failure gives a discarded value, so it ends in the same 400 as
    // an array or a bare number.
    Json body = Json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) throw BadRequest{"the body is not a JSON object"};
    return body;
  }

  // On false the 401 has been written and the caller must only return. The parameters are read as
  // optional, so a missing id or secret is a 401 here and not a 400.
  bool ClientOk(const Request& req, Response& res) const {
    const std::string id = Param(req, "client_id");
    const std::string secret = Param(req, "client_secret");
    if (id == options.clientId && SameSecret(secret, options.clientSecret)) return true;
    Fail(res, 401, "client_invalid", "unknown client or wrong client secret");
    return false;
  }

  // The user of the request's access token. "" with `optional` and no token; nothing when the
  // answer has been written (an unknown or expired token).
  std::optional<std::string> User(const Request& req, Response& res, bool optional) const {
    const std::string token = Param(req, "access_token");
    if (token.empty()) {
      if (optional) return std::string();
      Fail(res, 401, "token_missing", "an access token is needed");
      return std::nullopt;
    }
    // The store knows tokens by their hash only, so the given one is hashed before the lookup.
    std::optional<BackendStore::Token> found = store.FindAccess(HashOf(token));
    if (!found) {
      Fail(res, 401, "token_invalid", "unknown access token");
      return std::nullopt;
    }
    // The token is already dead in the second it expires: issued at 1000 with a lifetime of 3600,
    // it works at 4599 and is refused at 4600.
    if (found->expiresAt <= Now()) {
      Fail(res, 401, "lifetime_token_off", "the access token has expired");
      return std::nullopt;
    }
    return found->userId;
  }

  void IssueTokens(Response& res, const std::string& userId) {
    const std::string access = NewToken();
    const std::string refresh = NewToken();
    // Stored before the reply is written: if the store throws, the client gets a 500 and never
    // holds tokens the server does not know. The plain tokens appear only in the reply.
    store.AddTokens(HashOf(access), HashOf(refresh), userId, Now() + options.tokenLifetimeSeconds);
    Reply(res, 200,
          Json{{"status", "ok"},
               {"data",
                {{"token", access},
                 {"refresh_token", refresh},
                 {"expires_in", options.tokenLifetimeSeconds}}}});
  }

  void Token(const Request& req, Response& res) {
    // Counted before the client check, so refused requests are included.
    store.CountTokenRequest();
    if (!ClientOk(req, res)) return;
    const std::string udid = Param(req, "udid", true);
    // The values are dropped; reading them only makes an overlong or repeated one a 400 before any
    // token is issued.
    for (const char* name : {"push_token", "type", "model", "os_version", "app_version",
                             "time_zone", "lang", "ads_id"})
      Param(req, name);
    IssueTokens(res, store.UserForDevice(udid, Now()));
  }

  void Refresh(const Request& req, Response& res) {
    if (!ClientOk(req, res)) return;
    const std::string refresh = Param(req, "refresh_token", true);
    // The client is checked before this, so a request with wrong credentials does not use up the
    // refresh token. Success leads to a whole new pair, access and refresh.
    std::optional<std::string> user = store.SpendRefresh(HashOf(refresh));
    if (!user) {
      Fail(res, 401, "refresh_token_invalid", "unknown or spent refresh token");
      return;
    }
    IssueTokens(res, *user);
  }

  void Visit(const Request& req, Response& res) {
    std::optional<std::string> user = User(req, res, false);
    if (!user) return;
    // The parameters are read while the arguments are evaluated, so a malformed one throws before
    // the visit is added.
    store.AddVisit(*user, Param(req, "time_zone"), Param(req, "lang"), Now());
    Reply(res, 200, Json{{"status", "ok"}, {"data", {{"id_user", *user}}}});
  }

  // A device or an event: kept with its user, or with none when it came without a token.
  void Keep(const Request& req, Response& res, const char* kind,
            const std::vector<const char*>& names, const std::vector<const char*>& levels,
            const std::vector<const char*>& bodyMembers = {}) {
    // The record is filled and checked in full before the token lookup and the single Add at the
    // end. A malformed request is therefore a 400 even with a bad token, and leaves nothing in the
    // store.
    BackendStore::Record record;
    record.kind = kind;
    for (const char* name : levels)
      record.values[name] = LevelParam(req, name);
    for (const char* name : names)
      record.values[name] = Param(req, name);
    if (!bodyMembers.empty()) {
      Json body = BodyObject(req);
      for (const char* name : bodyMembers) {
        auto it = body.find(name);
        // The member must be there as text even when the query already carries the value.
        if (it == body.end() || !it->is_string())
          throw BadRequest{std::string("the body has no text \"") + name + "\""};
        std::string value = it->get<std::string>();
        if (value.size() > kMaxValueBytes) throw BadRequest{std::string(name) + " is too long"};
        // The query's copy (a campaign id) wins; the body's stands in when the query has none.
        if (record.values[name].empty()) record.values[name] = value;
      }
    }
    // Two kinds of absence: an empty string means no token was sent and the record is kept without
    // a user; nullopt means a bad token whose 401 is already written.
    std::optional<std::string> user = User(req, res, true);
    if (!user) return;
    record.userId = *user;
    record.at = Now();
    store.Add(record);
    Reply(res, 200, Json{{"status", "ok"}});
  }

  void RemoteConfig(const Request& req, Response& res) {
    const std::string device = Param(req, "device_id", true);
    const std::size_t group = groups.GroupOf(device);
    res.set_header("X-Variant-Group", std::to_string(group));
    res.status = 200;
    // The body is the group's bare values, without the status and data members of the other
    // answers; the group number travels in the header.
    res.set_content(groups.Values(group).dump(), "application/json");
  }

  // Every handler's way in: a malformed request or a failing store is answered in JSON.
  template <class F>
  httplib::Server::Handler Route(F f) {
    // The member pointer is copied into the lambda, since Route's own argument is gone by the time
    // a request arrives.
    return [this, f](const Request& req, Response& res) {
      // Called before the handler, so malformed and refused requests are heard too.
      if (options.received) options.received(req.method, req.target);
      try {
        (this->*f)(req, res);
      } catch (const BadRequest& bad) {
        // BadRequest does not derive from std::exception, so it needs a clause of its own; its
        // message is meant for the client.
        Fail(res, 400, "bad_request", bad.message);
      } catch (const std::exception&) {
        // The exception's own text is not sent to the client.
        Fail(res, 500, "server_error", "the server could not keep the request");
      }
    };
  }

  // Maps an event name to the parameters Keep must read: optional ones, then required level
  // numbers, then required body members. A name that matches no branch leaves the response
  // untouched, so this chain and the list in Install must change together.
  void Events(const Request& req, Response& res, const std::string& name) {
    if (name == "device")
      Keep(req, res, "device",
           {"push_token", "type", "model", "os_version", "app_version", "time_zone", "lang",
            "ads_id"},
           {});
    else if (name == "start_level")
      Keep(req, res, "start_level", {}, {"num"});
    else if (name == "end_level")
      Keep(req, res, "end_level", {"count_errors", "count_hints", "status"}, {"num"});
    else if (name == "event_fails")
      Keep(req, res, "event_fails", {"fail_type"}, {"num"});
    else if (name == "event_steps")
      Keep(req, res, "event_steps", {"fail_type"}, {"num"});
    else if (name == "ads_int")
      Keep(req, res, "ads_int", {"reward_item"}, {"id_level"});
    else if (name == "add_track")
      Keep(req, res, "add_track", {"campaign_id"}, {}, {"campaign_id"});
    else if (name == "push_open")
      Keep(req, res, "push_open", {}, {}, {"message_token"});
  }

  void Install() {
    // A larger body is answered by the library with a 413, which the error handler below gives its
    // JSON text.
    server.set_payload_max_length(options.maxBodyBytes);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    server.set_keep_alive_max_count(100);
    // Headers and body go out as separate writes: without this each answer waits on the
    // client's delayed acknowledgement.
    server.set_tcp_nodelay(true);
    // A stop waits for idle kept-alive connections: keep that short.
    server.set_keep_alive_timeout(2);
    // The optional group takes any prefix: "/api/v1/token/" and "/game/api/v1/token/" both match,
    // but the closing slash is required.
    server.Get(R"((?:/.*)?/api/v1/token/)", Route(&Impl::Token));
    server.Get(R"((?:/.*)?/api/v1/refresh_token/)", Route(&Impl::Refresh));
    server.Post(R"((?:/.*)?/api/v1/visit/)", Route(&Impl::Visit));
    for (const char* name : {"device", "start_level", "end_level", "event_fails", "event_steps",
                             "ads_int", "add_track", "push_open"}) {
      const std::string event = name;
      server.Post("(?:/.*)?/api/v1/" + event + "/",
                  [this, event](const Request& req, Response& res) {
                    // The same steps as in Route, which takes only handlers without an extra
                    // argument, while Events also needs the name. A change to the error answers
                    // belongs in both places.
                    if (options.received) options.received(req.method, req.target);
                    try {
                      Events(req, res, event);
                    } catch (const BadRequest& bad) {
                      Fail(res, 400, "bad_request", bad.message);
                    } catch (const std::exception&) {
                      Fail(res, 500, "server_error", "the server could not keep the request");
                    }
                  });
    }
    server.Get(R"((?:/.*)?/remote-config)", Route(&Impl::RemoteConfig));
    // What the library answers by itself (no such path, a body too large, a request it cannot
    // read) gets a JSON body too.
    server.set_error_handler(
        httplib::Server::HandlerWithResponse([this](const Request& req, Response& res) {
          // A handler that failed has already written its alias and message; leaving a filled body
          // alone keeps them.
          if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
          // A 404 with no body matched no route, so no wrapper has told the hook about it yet.
          if (options.received && res.status == 404) options.received(req.method, req.target);
          switch (res.status) {
            case 404:
              Fail(res, 404, "not_found", "no such endpoint");
              break;
            case 413:
              Fail(res, 413, "too_large",
                   "the request body is larger than " + std::to_string(options.maxBodyBytes) +
                       " bytes");
              break;
            case 414:
              Fail(res, 414, "too_large", "the request address is too long");
              break;
            // The library's status is kept and only the body is added.
            default:
              Fail(res, res.status, "bad_request", "the request could not be read");
              break;
          }
          return httplib::Server::HandlerResponse::Handled;
        }));
    // Catches what the route wrappers let through, such as an exception from the received hook,
    // which runs outside their try block.
    server.set_exception_handler([](const Request&, Response& res, std::exception_ptr) {
      Fail(res, 500, "server_error", "the server could not keep the request");
    });
    server.set_logger([this](const Request& req, const Response& res) {
      // The path only: the query holds the client secret and the tokens.
      if (options.log) options.log(req.method + " " + req.path + " " + std::to_string(res.status));
    });
  }
};

BackendServer::BackendServer(BackendStore& store, RemoteGroups groups, Options options)
    : impl_(std::make_unique<Impl>(store, std::move(groups), std::move(options))) {
  // The routes are in place before Bind or Start can be called, so no request meets a half-filled
  // server.
  impl_->Install();
}

// The thread uses impl_, and destroying a joinable std::thread ends the program, so it must be
// joined before the members go.
BackendServer::~BackendServer() {
  Stop();
}

bool BackendServer::Bind(const std::string& address, int port, std::string& why) {
  // With an empty secret configured, a request that sends none would compare equal in ClientOk, so
  // the server refuses to listen at all.
  if (impl_->options.clientSecret.empty()) {
    why = "no client secret is set";
    return false;
  }
  if (port == 0) {
    // The library picks the port and returns a negative number on failure; Start then sees a port
    // that is not positive and does nothing.
    port_ = impl_->server.bind_to_any_port(address);
    if (port_ > 0) return true;
  } else if (impl_->server.bind_to_port(address, port)) {
    port_ = port;
    return true;
  }
  why = "cannot listen on " + address + " port " + std::to_string(port);
  return false;
}

void BackendServer::Start() {
  // Does nothing when already serving or when no Bind has succeeded.
  if (thread_.joinable() || port_ <= 0) return;
  // Reset before the thread exists; a true left from an earlier run would end the wait below too
  // early.
  impl_->listenEnded = false;
  thread_ = std::thread([this] {
    impl_->server.listen_after_bind();
    impl_->listenEnded = true;
  });
  // The socket already queues connections; this only makes sure a Stop that follows at once
  // finds the loop running (one called before it would be lost).
  while (!impl_->server.is_running() && !impl_->listenEnded)
    std::this_thread::yield();
}

void BackendServer::Stop() {
  // Makes a second Stop harmless, such as the destructor's after an explicit one.
  if (!thread_.joinable()) return;
  // The loop must be told to end before the join, which would otherwise wait for ever.
  impl_->server.stop();
  thread_.join();
}

}  // namespace salvo::backend
