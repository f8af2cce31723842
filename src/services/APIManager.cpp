/*
 * Runs the player's token flow against the backend and posts one request for each reported game
 * event. InitTokens settles the advertising id first, then either asks for a token or goes
 * straight to the visit request. A visit answered with the expired-token alias leads to one
 * refresh and a second visit. The flow's methods hand over to each other through HTTP answers and
 * share the tokens in StorageController, so each request reads the access token as stored at that
 * moment. Setup must come first: without a storage the public calls are recorded but nothing is
 * sent.
 */
#include "services/APIManager.h"

#include <time.h>

#include <cstdio>
#include <random>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/Configs.h"
#include "engine/Engine.h"
#include "engine/core/Diagnostics.h"
#include "engine/platform/Http.h"
#include "engine/platform/HttpUrl.h"
#include "progress/StorageController.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "util/Logger.h"

namespace salvo {

namespace {

using engine::HttpRequest;
using engine::HttpResponse;
using Json = nlohmann::json;

constexpr const char* kPlatform = "android";
constexpr const char* kLanguage = "en";
const std::vector<std::pair<std::string, std::string>> kJsonHeaders = {
    {"Content-Type", "application/json"}};

// The answer as JSON; a body that is not JSON reads as an empty object.
Json Parse(const std::string& body) {
  // The third argument turns exceptions off, so malformed text gives a discarded value, which the
  // next line replaces.
  Json json = Json::parse(body, nullptr, false);
  return json.is_discarded() ? Json::object() : json;
}

// A string member; anything else (missing, a number, null) reads as "".
std::string Member(const Json& object, const char* name) {
  // DataMember passes on whatever "data" holds, which may be null, a list or a number.
  if (!object.is_object()) return {};
  auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Reads a string one level down: {"data":{"token":"abc"}} asked for "token" gives "abc", while
// {"data":[]} or an answer without "data" gives "".
std::string DataMember(const Json& answer, const char* name) {
  if (!answer.is_object()) return {};
  auto data = answer.find("data");
  return data != answer.end() ? Member(*data, name) : std::string();
}

// One member of text, compact. Bytes that are not UTF-8 (a campaign id from a link can hold
// anything) become U+FFFD instead of stopping the request.
std::string JsonBody(const char* name, const std::string& value) {
  Json body = Json::object();
  body[name] = value;
  return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A random id in the shape of the platforms' advertising ids: 8-4-4-4-12 hex digits.
std::string NewAdvertisingId() {
  std::random_device random;
  // Two 32-bit draws make one 64-bit seed. The cast has to come before the shift, because shifting
  // a 32-bit value by 32 is undefined.
  std::mt19937_64 bits((static_cast<std::uint64_t>(random()) << 32) ^ random());
  const std::uint64_t a = bits(), b = bits();
  char text[40];
  // This is the layout of a version 4 UUID: the third group starts with a literal 4, and the
  // fourth keeps 14 random bits under a fixed top of binary 10. Top bits 0xffff become 0x3fff |
  // 0x8000 = 0xbfff, so that group runs from 8000 to bfff. The text is 36 characters and a
  // terminator, which fits the 40 bytes.
  std::snprintf(text, sizeof text, "%08llx-%04llx-4%03llx-%04llx-%012llx",
                static_cast<unsigned long long>(a >> 32),
                static_cast<unsigned long long>((a >> 16) & 0xffff),
                static_cast<unsigned long long>(a & 0x0fff),
                static_cast<unsigned long long>(((b >> 48) & 0x3fff) | 0x8000),
                static_cast<unsigned long long>(b & 0xffffffffffffull));
  return text;
}

}  // namespace

void APIManager::Setup(const Configs* configs, StorageController* storage,
                       AnalyticsManager* analytics, AdsManager* ads) {
  _configs = configs;
  _storageController = storage;
  _analyticsManager = analytics;
  _adsManager = ads;
  // Named here, before a token URL that carries the secret can be built.
  if (_configs) Logger::AddSecret(_configs->ClientSecret());
}

const std::string& APIManager::Domain() const {
  // The method returns a reference, so the fallback must be an object that outlives the call.
  static const std::string none;
  if (!_domainOverride.empty()) return _domainOverride;
  return _configs ? _configs->Domain() : none;
}

std::string APIManager::TimeZoneOffset() {
  ::tzset();
  // `timezone` is the standard time's offset in seconds west of UTC.
  const long east = -::timezone;
  // For a zone 5.5 hours east, timezone is -19800, east is 19800 and the result is "330".
  return std::to_string(east / 60);
}

std::string APIManager::Url(const char* path, const Query& query) const {
  // Nothing is put between the two parts, and the paths used here have no leading slash, so the
  // base address must end in one. Names and path are added unescaped and must already be fit for a
  // URL; values may hold anything.
  std::string url = Domain() + path;
  // The first pair gets '?' and later ones '&', as in "?num=7&status=win". An empty query adds
  // nothing.
  char separator = '?';
  for (const auto& [name, value] : query) {
    url += separator;
    url += name;
    url += '=';
    url += engine::HttpQueryEscape(value);
    separator = '&';
  }
  return url;
}

std::string APIManager::Logged(const std::string& body) {
  if (body.size() <= LOGGED_BODY_BYTES) return body;
  // The body is longer than the limit here, so body[cut] exists and is the first byte to be
  // dropped. If it continues a character, the cut moves back to that character's lead byte: a
  // two-byte character at 511 and 512 gives a cut of 511 and is dropped whole.
  size_t cut = LOGGED_BODY_BYTES;
  // Not inside a UTF-8 sequence.
  while (cut > 0 && (static_cast<unsigned char>(body[cut]) & 0xC0) == 0x80)
    --cut;
  return body.substr(0, cut) + "... (" + std::to_string(body.size()) + " bytes)";
}

void APIManager::NoteUnreachable(const HttpResponse& response) {
  // Any HTTP status, even an error such as 500, shows that the backend was reached.
  if (response.ok || response.status != 0 || _unreachableNoted) return;
  // Refused before it left, or no network in this run: nothing was tried.
  if (response.error.rfind("refused", 0) == 0 ||
      response.error == engine::HttpNullBackend::ERROR_TEXT ||
      response.error == engine::Http::CANCELLED_TEXT)
    return;
  // Set after the filters above, so a refused or cancelled request does not use up the single
  // warning.
  _unreachableNoted = true;
  std::string why;
  std::optional<engine::HttpUrlParts> url = engine::ParseHttpUrl(Domain(), why);
  // Built from scheme, host and port alone, so nothing else in the base address gets into the
  // warning.
  const std::string where =
      url ? url->scheme + "://" + url->host + (url->port.empty() ? "" : ":" + url->port)
          : std::string("the backend");
  engine::Diagnostics::Warn("salvo: the backend at " + where + " does not answer (" +
                            response.error + "); the game goes on without it");
}

void APIManager::Send(HttpRequest request, OnAnswer onAnswer) {
  // The answer may come after this component is gone. The check on self drops it then, and that is
  // what lets the callbacks passed in here capture a plain this.
  engine::Ref<APIManager> self(this);
  engine().http.Send(std::move(request), this,
                     [self, onAnswer = std::move(onAnswer)](const HttpResponse& response) {
                       if (!self) return;
                       self->NoteUnreachable(response);
                       if (onAnswer) onAnswer(response);
                     });
}

void APIManager::SendEvent(const char* path, const Query& query,
                           std::function<void(const HttpResponse&)> after) {
  // The parameters travel in the query, not in a body. With a null `after` the answer goes unread
  // except by NoteUnreachable.
  Send(HttpRequest::Post(Url(path, query)), std::move(after));
}

bool APIManager::SecretMayGo() {
  std::string why;
  std::optional<engine::HttpUrlParts> url = engine::ParseHttpUrl(Domain(), why);
  // An address that is no address is refused by the HTTP client with its own reason.
  if (!url || url->scheme == "https" || url->loopback) return true;
  // The flag limits the log line, not the refusal: later calls still return false. Callers must
  // then end the token flow themselves, as no answer will come to do it.
  if (!_secretRefusalNoted) {
    _secretRefusalNoted = true;
    Logger::Warn("API: the client secret goes only to an https or loopback backend, not to " +
                 url->scheme + "://" + url->host + "; no token is asked for");
  }
  return false;
}

// --- the advertising id ----------------------------------------------------------------------

std::string APIManager::RequestAdvertisingId() {
  // Tested before the stored id is read, and that id is left as it is, so turning tracking on
  // again brings back the same one.
  if (!_adTracking || (_storageController && _storageController->IsAdTrackingOff()))
    return NO_ADVERTISING_ID;
  // With no storage there is nowhere to keep an id, so each call here makes a new one.
  if (!_storageController) return NewAdvertisingId();
  std::string id = _storageController->AdvertisingId();
  if (id.empty()) {
    id = NewAdvertisingId();
    _storageController->SetAdvertisingId(id);
  }
  return id;
}

void APIManager::TryRequestAdvertisingId(const std::function<void(const std::string&)>& callback,
                                         const std::function<void()>& denied) {
  // Whichever id a caller cached, the tracking-off constant included, is reused until
  // ResetAdvertisingId clears it. The callback runs before this method returns, on this path and
  // on the one below.
  if (!_advertisingId.empty()) {
    callback(_advertisingId);
    return;
  }
  // This platform always has an answer: the stored id, or the zeros of tracking turned off.
  std::string id = RequestAdvertisingId();
  Logger::AddSecret(id == NO_ADVERTISING_ID ? std::string() : id);
  if (id.empty()) {
    if (denied) denied();
    return;
  }
  callback(id);
}

// --- the token flow --------------------------------------------------------------------------

void APIManager::InitTokens() {
  Record({"InitTokens", {}});
  if (!_storageController) return;
  const std::string accessToken = _storageController->AccessToken();
  const std::string refreshToken = _storageController->RefreshToken();
  Logger::AddSecret(accessToken);
  Logger::AddSecret(refreshToken);
  Logger::AddSecret(_storageController->UserId());
  // Both flags are set before the id is asked for, because the callback runs at once and can
  // already end the flow, for example when the client secret is refused. Set afterwards, the
  // running flag would stay on with nothing in flight.
  _tokenFlowRunning = true;
  _refreshedThisFlow = false;
  TryRequestAdvertisingId(
      [this, accessToken, refreshToken](const std::string& id) {
        // Cached so that a later SendDeviceInfo sends the same id without going back to storage.
        _advertisingId = id;
        OnAdvertisingIdE.Invoke("AdId (InitTokens) " + id);
        SetupUserVisit(accessToken, refreshToken, id);
      },
      [this, accessToken, refreshToken] { SetupUserVisit(accessToken, refreshToken, ""); });
}

void APIManager::SetupUserVisit(const std::string& accessToken, const std::string& refreshToken,
                                const std::string& adsId) {
  // With no stored access token there is nothing to visit with, so a token is asked for first; a
  // refresh token stored alone is not used.
  if (accessToken.empty()) {
    GetAccessToken(adsId);
    return;
  }
  _storageController->SetAccessToken(accessToken);
  _storageController->SetRefreshToken(refreshToken);
  SendUserVisit();
}

void APIManager::GetAccessToken(const std::string& adsId) {
  if (!SecretMayGo()) {
    // No request goes out, so no answer would ever clear the running flag.
    EndTokenFlow();
    return;
  }
  const engine::AppInfo& app = engine().application;
  const std::string url = Url("api/v1/token/", {{"client_id", _configs->ClientId()},
                                                {"client_secret", _configs->ClientSecret()},
                                                {"udid", app.DeviceUniqueIdentifier()},
                                                {"push_token", ""},
                                                {"type", kPlatform},
                                                {"model", app.DeviceModel()},
                                                {"os_version", app.OperatingSystem()},
                                                {"app_version", app.Version()},
                                                {"time_zone", TimeZoneOffset()},
                                                {"lang", kLanguage},
                                                {"ads_id", adsId}});
  Send(HttpRequest::Get(url), [this](const HttpResponse& response) {
    // On false the flow has already been ended and the failure logged, so there is nothing left to
    // do.
    if (!TokensArrived(response)) return;
    if (_analyticsManager) _analyticsManager->SendEvent("getAccessTokenSuccess");
    SendUserVisit();
  });
}

void APIManager::RefreshToken() {
  if (!SecretMayGo()) {
    EndTokenFlow();
    return;
  }
  // Set before the request goes out, so the visit that follows the answer sees it and cannot start
  // a second refresh.
  _refreshedThisFlow = true;
  const std::string url =
      Url("api/v1/refresh_token/", {{"client_id", _configs->ClientId()},
                                    {"client_secret", _configs->ClientSecret()},
                                    {"refresh_token", _storageController->RefreshToken()}});
  Send(HttpRequest::Get(url), [this](const HttpResponse& response) {
    if (TokensArrived(response)) SendUserVisit();
  });
}

// True leaves the flow running, and the caller must carry it on with a visit. False means the flow
// is over. The body of a failed response is not searched for tokens.
bool APIManager::TokensArrived(const HttpResponse& response) {
  if (!response.ok) Logger::Log(response.error);
  if (response.ok && StoreTokens(response)) return true;
  EndTokenFlow();
  return false;
}

bool APIManager::StoreTokens(const HttpResponse& response) {
  const Json answer = Parse(response.body);
  const std::string token = DataMember(answer, "token");
  const std::string refresh = DataMember(answer, "refresh_token");
  Logger::AddSecret(token);
  Logger::AddSecret(refresh);
  if (token.empty()) {
    // Kept as it was: an answer without a token must not wipe the one stored.
    Logger::Warn("API: the token answer holds no token; nothing is stored");
    return false;
  }
  _storageController->SetAccessToken(token);
  // An answer with a new access token but no refresh token keeps the old refresh token, so a later
  // refresh still has one to send.
  if (!refresh.empty()) _storageController->SetRefreshToken(refresh);
  return true;
}

void APIManager::SendUserVisit() {
  const std::string url = Url("api/v1/visit/", {{"access_token", _storageController->AccessToken()},
                                                {"time_zone", TimeZoneOffset()},
                                                {"lang", kLanguage}});
  Send(HttpRequest::Post(url), [this](const HttpResponse& response) {
    // Parsed before the outcome is known, because a failed visit names its reason in the body's
    // "alias".
    const Json answer = Parse(response.body);
    if (response.ok) {
      const std::string userId = DataMember(answer, "id_user");
      // Named before the line below can show it.
      Logger::AddSecret(userId);
      // A successful visit without an id keeps the stored user id and still ends the flow
      // normally.
      if (!userId.empty()) {
        _storageController->SetUserId(userId);
        if (_adsManager) _adsManager->SetDynamicUserId(userId);
      }
      Logger::Log("user visit true" + Logged(response.body));
      EndTokenFlow();
      return;
    }
    Logger::Log(response.error);
    if (Member(answer, "alias") == LIFETIME_TOKEN_OFF) {
      // The first expired answer starts a refresh and returns with the flow still running. If the
      // visit after that is also answered as expired, the flag is set, and the flow ends with the
      // warning below.
      if (!_refreshedThisFlow) {
        RefreshToken();
        return;
      }
      Logger::Warn("API: the refreshed token is out of date too; the visit is left for now");
    }
    EndTokenFlow();
  });
}

// --- device and events -----------------------------------------------------------------------

void APIManager::SendDeviceInfo(const std::string& pushToken) {
  Logger::AddSecret(pushToken);
  Record({"SendDeviceInfo", {pushToken}});
  if (!_storageController) return;
  const engine::AppInfo& app = engine().application;
  // Collected now, sent when the advertising id is known.
  Query query = {{"push_token", pushToken},
                 {"type", kPlatform},
                 {"model", app.DeviceModel()},
                 {"os_version", app.OperatingSystem()},
                 {"app_version", app.Version()},
                 {"time_zone", TimeZoneOffset()},
                 {"lang", kLanguage}};
  // The copied query lets this run whenever the id arrives, while the access token is read from
  // storage at that moment. The denied path sends NO_ADVERTISING_ID, where InitTokens passes an
  // empty id.
  auto send = [this, query](const std::string& adsId) {
    Query full = {{"access_token", _storageController->AccessToken()}};
    full.insert(full.end(), query.begin(), query.end());
    full.push_back({"ads_id", adsId});
    SendEvent("api/v1/device/", full, nullptr);
  };
  TryRequestAdvertisingId(
      [this, send](const std::string& id) {
        _advertisingId = id;
        OnAdvertisingIdE.Invoke("AdId (SendDeviceInfo) " + id);
        send(id);
      },
      [send] { send(NO_ADVERTISING_ID); });
}

void APIManager::SendStartLvl(const std::string& levelNumber) {
  // Recorded before the storage check, so Calls() shows the report even when no request can be
  // made. The other event methods keep the same order.
  Record({"SendStartLvl", {levelNumber}});
  if (!_storageController) return;
  Logger::Log("SendStartLevel " + levelNumber);
  SendEvent("api/v1/start_level/",
            {{"access_token", _storageController->AccessToken()}, {"num", levelNumber}},
            [](const HttpResponse& r) {
              Logger::Log("SendStartLevel " + (r.ok ? Logged(r.body) : r.error));
            });
}

void APIManager::SendLevelFinish(const std::string& levelNumber, const std::string& status) {
  Record({"SendLevelFinish", {levelNumber, status}});
  if (!_storageController) return;
  Logger::Log("SendEndLevel: levelNumber - " + levelNumber + ", status: " + status);
  SendEvent("api/v1/end_level/",
            {{"access_token", _storageController->AccessToken()},
             {"num", levelNumber},
             {"count_errors", "0"},
             {"count_hints", "0"},
             {"status", status}},
            [](const HttpResponse& r) {
              Logger::Log(r.ok ? "send level end true" + Logged(r.body) : r.error);
            });
}

void APIManager::SendFailType(const std::string& levelNumber, const std::string& failType) {
  Record({"SendFailType", {levelNumber, failType}});
  if (!_storageController) return;
  Logger::Log("SendEventFails: levelNumber - " + levelNumber + ", failType: " + failType);
  SendEvent("api/v1/event_fails/",
            {{"access_token", _storageController->AccessToken()},
             {"num", levelNumber},
             {"fail_type", failType}},
            [](const HttpResponse& r) {
              Logger::Log(r.ok ? "SendEventFails " + Logged(r.body) : r.error);
            });
}

void APIManager::SendEventOnContinue(const std::string& levelNumber,
                                     const std::string& failRestartType) {
  Record({"SendEventOnContinue", {levelNumber, failRestartType}});
  if (!_storageController) return;
  // Takes the same fields as SendFailType but goes to a different endpoint, with the restart type
  // under "fail_type".
  SendEvent("api/v1/event_steps/",
            {{"access_token", _storageController->AccessToken()},
             {"num", levelNumber},
             {"fail_type", failRestartType}},
            [](const HttpResponse& r) {
              Logger::Log(r.ok ? "SendEventSteps " + Logged(r.body) : r.error);
            });
}

void APIManager::SendInterstitialShowed(const std::string& levelNumber,
                                        const std::string& placement) {
  Record({"SendInterstitialShowed", {levelNumber, placement}});
  if (!_storageController) return;
  SendEvent("api/v1/ads_int/",
            {{"access_token", _storageController->AccessToken()},
             {"id_level", levelNumber},
             {"reward_item", placement}},
            nullptr);
}

void APIManager::SendEventSendAppTrack(const std::string& campaignId) {
  // The deep link it came in is reported to analytics next, whose log line shows it.
  Logger::AddSecret(campaignId);
  Record({"SendEventSendAppTrack", {campaignId}});
  if (!_storageController) return;
  // The campaign id is sent twice, in the query and in the JSON body, and each copy gets its own
  // escaping.
  const std::string url =
      Url("api/v1/add_track/",
          {{"access_token", _storageController->AccessToken()}, {"campaign_id", campaignId}});
  Send(HttpRequest::Post(url, JsonBody("campaign_id", campaignId), kJsonHeaders),
       [](const HttpResponse& r) {
         Logger::Log(r.ok ? "SendAppTrack " + Logged(r.body) : r.error);
       });
}

void APIManager::SendEventPushOpen(const std::string& messageToken) {
  Logger::AddSecret(messageToken);
  Record({"SendEventPushOpen", {messageToken}});
  if (!_storageController) return;
  // Unlike the campaign id, the message token goes in the body alone; the URL carries just the
  // access token.
  const std::string url =
      Url("api/v1/push_open/", {{"access_token", _storageController->AccessToken()}});
  Send(HttpRequest::Post(url, JsonBody("message_token", messageToken), kJsonHeaders),
       [](const HttpResponse& r) {
         Logger::Log(r.ok ? "SendPushOpen " + Logged(r.body) : r.error);
       });
}

void APIManager::Record(ServiceCall call) {
  // The list grows with each reported call until ClearCalls empties it.
  _calls.push_back(std::move(call));
}

}  // namespace salvo
