#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "services/ServiceCall.h"

namespace engine {
struct HttpRequest;
struct HttpResponse;
}  // namespace engine

namespace salvo {

class AdsManager;
class AnalyticsManager;
class Configs;
class StorageController;

// The game's backend client: the player's tokens and visit, the device, and one request per
// event the game scene reports. Requests go through the engine's HTTP client from the main
// thread and are never retried, queued or kept; a failure is logged and the game goes on.
//
// Secrets stay out of the log: the client secret, both tokens, the advertising id and the user
// id are named to Logger::AddSecret before anything can write them, logged bodies are cut to
// LOGGED_BODY_BYTES, and the client secret is sent only to an https or loopback backend (to
// any other the token request is refused, with one log line). A first answer that cannot be
// read (not JSON, no token) stores nothing: no stored value is ever overwritten with "".
//
// Every call is also kept, in order, in Calls(), so tests see what the game reported.
class APIManager : public engine::Component {
 public:
  // The advertising id sent when the player has turned ad tracking off.
  static constexpr const char* NO_ADVERTISING_ID = "0000-0000-0000-0000";
  static constexpr const char* LIFETIME_TOKEN_OFF = "lifetime_token_off";
  static constexpr std::size_t LOGGED_BODY_BYTES = 512;

  engine::Event<const std::string&> OnAdvertisingIdE;

  // What the client reads: the base address, the client id and secret (`configs`), the
  // tokens, user id and advertising id (`storage`), where "getAccessTokenSuccess" goes
  // (`analytics`) and the ad SDK that learns the user id (`ads`, may be null). All outlive it.
  void Setup(const Configs* configs, StorageController* storage, AnalyticsManager* analytics,
             AdsManager* ads);
  // Replaces the settings' base address for this run (--backend URL); empty: the settings'.
  void SetDomain(std::string domain) { _domainOverride = std::move(domain); }
  const std::string& Domain() const;
  // Off: the advertising id is NO_ADVERTISING_ID (so too while the player has turned tracking
  // off, StorageController::IsAdTrackingOff).
  void SetAdTracking(bool allowed) { _adTracking = allowed; }
  // The player changed the tracking choice: the next request asks for the id again, so the
  // change counts from now, not from the next start.
  void ResetAdvertisingId() { _advertisingId.clear(); }

  void InitTokens();
  void SendDeviceInfo(const std::string& pushToken);
  void SendStartLvl(const std::string& levelNumber);
  void SendLevelFinish(const std::string& levelNumber, const std::string& status);
  void SendFailType(const std::string& levelNumber, const std::string& failType);
  void SendEventOnContinue(const std::string& levelNumber, const std::string& failRestartType);
  void SendInterstitialShowed(const std::string& levelNumber, const std::string& placement);
  void SendEventSendAppTrack(const std::string& campaignId);
  void SendEventPushOpen(const std::string& messageToken);

  // The device's standard offset from UTC in whole minutes, toward zero ("180", "-300"),
  // daylight saving left out.
  static std::string TimeZoneOffset();

  // The token flow is running (a token, refresh or visit request is in flight).
  bool TokenFlowRunning() const { return _tokenFlowRunning; }

  const std::vector<ServiceCall>& Calls() const { return _calls; }
  void ClearCalls() { _calls.clear(); }

 private:
  using Query = std::vector<std::pair<const char*, std::string>>;
  using OnAnswer = std::function<void(const engine::HttpResponse& response)>;

  void Record(ServiceCall call);
  // `path` with its query under the base address, each value escaped as one component.
  std::string Url(const char* path, const Query& query) const;
  void Send(engine::HttpRequest request, OnAnswer onAnswer);
  // The empty-form POST of an event; `after` writes the line when the answer is in.
  void SendEvent(const char* path, const Query& query,
                 std::function<void(const engine::HttpResponse&)> after);
  // The client secret may travel to this backend.
  bool SecretMayGo();
  void TryRequestAdvertisingId(const std::function<void(const std::string&)>& callback,
                               const std::function<void()>& denied);
  std::string RequestAdvertisingId();
  void SetupUserVisit(const std::string& accessToken, const std::string& refreshToken,
                      const std::string& adsId);
  void GetAccessToken(const std::string& adsId);
  void RefreshToken();
  // Stores the tokens of a token or refresh answer; false when it holds none.
  // A token answer: its tokens stored, or the flow ended (the failure logged).
  bool TokensArrived(const engine::HttpResponse& response);
  bool StoreTokens(const engine::HttpResponse& response);
  void SendUserVisit();
  void EndTokenFlow() { _tokenFlowRunning = false; }
  // Says once, where a person sees it, that the backend did not answer at all.
  void NoteUnreachable(const engine::HttpResponse& response);
  static std::string Logged(const std::string& body);

  const Configs* _configs = nullptr;
  StorageController* _storageController = nullptr;
  AnalyticsManager* _analyticsManager = nullptr;
  AdsManager* _adsManager = nullptr;
  std::string _advertisingId;
  std::string _domainOverride;
  bool _adTracking = true;
  bool _tokenFlowRunning = false;
  // One refresh per token flow: a server that keeps answering "lifetime_token_off" must not
  // keep the client asking.
  bool _refreshedThisFlow = false;
  bool _unreachableNoted = false;
  bool _secretRefusalNoted = false;
  std::vector<ServiceCall> _calls;
};

}  // namespace salvo
