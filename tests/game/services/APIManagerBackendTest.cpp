// The backend client against a server on loopback: the token flow on a first and a later start,
// an expired token, answers that hold no token, servers that answer badly or never, every
// endpoint's path and query as the server got it, and values that must arrive as one.
#include <functional>
#include <map>
#include <thread>

#include "game/services/BackendFixture.h"

namespace salvo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using Request = ScriptedHttpServer::Request;
using Reply = ScriptedHttpServer::Reply;

// The query value of `name` in a received "METHOD target" line, still escaped.
std::string QueryValue(const std::string& line, const std::string& name) {
  // Both separators are tried so that `name` matches only as a whole parameter: looking for
  // "token" does not stop inside "push_token=". In "POST /p?a=1&b=2" the value of "b" is not found
  // after "?", then "&b=" is found at 11, the value starts at 11 + 1 + 1 + 1 = 14, and the result
  // is "2".
  for (const std::string sep : {"?", "&"}) {
    const size_t at = line.find(sep + name + "=");
    if (at == std::string::npos) continue;
    const size_t start = at + sep.size() + name.size() + 1;
    // For the last parameter there is no further "&", so find gives npos. npos - start is still
    // longer than what is left, and substr cuts it to the end of the line.
    return line.substr(start, line.find('&', start) - start);
  }
  // A marker rather than "", so that a parameter that is missing cannot be taken for one sent with
  // an empty value.
  return "<absent>";
}

// Works on a bare target and on a whole "METHOD target" line; with the latter the method stays in
// front, as in "POST /crm/api/v1/device/". Without a "?" the whole text comes back.
std::string PathOf(const std::string& line) {
  return line.substr(0, line.find('?'));
}

// rfind from position 0 can match only at the very start, so this is a prefix test and the query
// behind the path does not matter. "/api/v1/token/" therefore does not match
// "/api/v1/refresh_token/".
bool IsPath(const Request& r, const std::string& path) {
  return r.target.rfind(path, 0) == 0;
}

class APIManagerBackendTest : public BackendClientTest {};

TEST_F(APIManagerBackendTest, AFirstStartAsksForATokenThenVisitsWithIt) {
  LoopbackBackend& backend = Backend();
  StartRun(backend.Domain());
  api().InitTokens();
  // The flow runs over several frames: the visit can go out only once the token answer is in.
  // Everything below reads the state after both, so the test stops here if the flow does not end.
  ASSERT_TRUE(PumpUntil([&] { return !api().TokenFlowRunning(); }));
  const std::vector<std::string> got = backend.Received();
  ASSERT_EQ(got.size(), 2u);
  const engine::AppInfo& app = Run().engine->application;
  const std::string adsId = storage().AdvertisingId();
  // With an empty id the expected line below would end in a bare "ads_id=" and would also match a
  // client that sends none.
  ASSERT_FALSE(adsId.empty());
  // The whole line is compared, so a parameter that moves, goes missing or loses its escaping
  // fails here. push_token is present but empty because no push token has been handed over yet.
  // Model, system and version depend on where the test runs, so the expected text takes them from
  // the engine and escapes them.
  EXPECT_EQ(got[0],
            "GET /crm/api/v1/token/?client_id=mobile_app_1&client_secret=" +
                std::string(kTestClientSecret) + "&udid=" + deviceId +
                "&push_token=&type=android&model=" + engine::HttpQueryEscape(app.DeviceModel()) +
                "&os_version=" + engine::HttpQueryEscape(app.OperatingSystem()) + "&app_version=" +
                engine::HttpQueryEscape(app.Version()) + "&time_zone=210&lang=en&ads_id=" + adsId);
  ASSERT_FALSE(storage().AccessToken().empty());
  ASSERT_FALSE(storage().RefreshToken().empty());
  // The visit carries the token that the first answer brought, which shows that the second request
  // waited for the first.
  EXPECT_EQ(got[1], "POST /crm/api/v1/visit/?access_token=" + storage().AccessToken() +
                        "&time_zone=210&lang=en");
  EXPECT_FALSE(storage().UserId().empty());
  EXPECT_EQ(Run().ads->DynamicUserId(), storage().UserId());
  EXPECT_THAT(Run().analytics->EventNames(), ElementsAre("getAccessTokenSuccess"));
  EXPECT_THAT(Run().adIdTexts, ElementsAre("AdId (InitTokens) " + adsId));
  EXPECT_EQ(backend.Summary().tokenRequests, 1);
  EXPECT_EQ(backend.Summary().visits, 1);
  EXPECT_THAT(LogText(), HasSubstr("user visit true"));
}

// The tokens are stored as their answer arrives, before the visit is answered; the user id
// when the visit is.
TEST_F(APIManagerBackendTest, TokensAndTheUserIdAreStoredInTheOrderTheyArrive) {
  // Written by the test and read by the server's script while the test goes on pumping frames, so
  // it has to be atomic.
  std::atomic<bool> answerVisit{false};
  ScriptedHttpServer server([&](const Request& r) {
    if (IsPath(r, "/api/v1/token/"))
      return ScriptedHttpServer::Answer(
          200, R"({"data":{"token":"tk-0b8e41","refresh_token":"rf-77d2c9"}})");
    // Holds the visit's answer back until the test lets it go. That keeps open the moment in which
    // the tokens are stored and the user id is not.
    while (!answerVisit)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return ScriptedHttpServer::Answer(200, R"({"data":{"id_user":"user-5521a"}})");
  });
  extraSecrets = {"tk-0b8e41", "rf-77d2c9", "user-5521a"};
  StartRun(server.Url("/"));
  api().InitTokens();
  ASSERT_TRUE(PumpUntil([&] { return server.Requests().size() == 2; }));
  // The second request at the server proves that the token answer was handled. The extra frames
  // give a user id that was stored too early the time to show up.
  PumpFrames(3);
  EXPECT_EQ(storage().AccessToken(), "tk-0b8e41");
  EXPECT_EQ(storage().RefreshToken(), "rf-77d2c9");
  EXPECT_EQ(storage().UserId(), "");
  answerVisit = true;
  ASSERT_TRUE(PumpUntil([&] { return !api().TokenFlowRunning(); }));
  EXPECT_EQ(storage().UserId(), "user-5521a");
  EXPECT_EQ(server.Requests()[1].target,
            "/api/v1/visit/?access_token=tk-0b8e41&time_zone=210&lang=en");
}

TEST_F(APIManagerBackendTest, ALaterStartVisitsAtOnceWithTheStoredToken) {
  LoopbackBackend& backend = Backend();
  StartRun(backend.Domain());
  api().InitTokens();
  ASSERT_TRUE(PumpUntil([&] { return !api().TokenFlowRunning(); }));
  // Token, user and advertising id are copied out before the second start, to be compared with
  // what that start leaves in the stores.
  const std::string token = storage().AccessToken();
  const std::string user = storage().UserId();
  const std::string adsId = storage().AdvertisingId();

  StartRun(backend.Domain());
  api().InitTokens();
  ASSERT_TRUE(PumpUntil([&] { return !api().TokenFlowRunning(); }));
  const std::vector<std::string> got = backend.Received();
  // Two requests from the first start, token and visit, and one from the second. A fourth would
  // mean that the stored token was not used as it is.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2], "POST /crm/api/v1/visit/?access_token=" + token + "&time_zone=210&lang=en");
  EXPECT_EQ(storage().AccessToken(), token);
  EXPECT_EQ(storage().UserId(), user);
  // The advertising id was made once and is the same on every start.
  EXPECT_EQ(storage().AdvertisingId(), adsId);
  EXPECT_EQ(backend.Summary().tokenRequests, 1);
  EXPECT_EQ(backend.Summary().visits, 2);
}

TEST_F(APIManagerBackendTest, AnExpiredTokenGivesOneRefreshAndOneMoreVisit) {
  backend::BackendServer::Options options;
  // The backend counts a token as expired by its own clock, which the test moves below, so no real
  // time has to pass.
  options.tokenLifetimeSeconds = 600;
  LoopbackBackend& backend = Backend(options);
  StartRun(backend.Domain());
  api().InitTokens();
  ASSERT_TRUE(PumpUntil([&] { return !api().TokenFlowRunning(); }));
  const std::string oldToken = storage().AccessToken();
  const std::string oldRefresh = storage().RefreshToken();
  extraSecrets = {oldToken, oldRefresh};

  // One second past the lifetime of 600, so the stored token is refused at the next visit.
  backend.now += 601;
  StartRun(backend.Domain());
  api().InitTokens();
  ASSERT_TRUE(PumpUntil([&] { return !api().TokenFlowRunning(); }));
  // The flow has ended by now; these frames are there to catch a request that comes after it.
  PumpFrames(30);
  std::vector<std::string> got = backend.Received();
  // Token and visit from the first start, then the refused visit, the refresh and the visit with
  // the new token. The first two are erased next, so got[0] is the refused visit.
  ASSERT_EQ(got.size(), 5u);
  got.erase(got.begin(), got.begin() + 2);
  EXPECT_EQ(got[0], "POST /crm/api/v1/visit/?access_token=" + oldToken + "&time_zone=210&lang=en");
  EXPECT_EQ(got[1], "GET /crm/api/v1/refresh_token/?client_id=mobile_app_1&client_secret=" +
                        std::string(kTestClientSecret) + "&refresh_token=" + oldRefresh);
  EXPECT_NE(storage().AccessToken(), oldToken);
  // The refresh token is replaced along with the access token. Keeping the old one would leave the
  // next refresh with a value from before this answer.
  EXPECT_NE(storage().RefreshToken(), oldRefresh);
  EXPECT_EQ(got[2], "POST /crm/api/v1/visit/?access_token=" + storage().AccessToken() +
                        "&time_zone=210&lang=en");
  // Three visits reached the server but the refused one is not counted: one from the first start
  // and one after the refresh.
  EXPECT_EQ(backend.Summary().visits, 2);
}

// A server that keeps saying the token is out of date gets one refresh and one more visit, and
// then nothing: the client does not ask round and round.
TEST_F(APIManagerBackendTest, AServerThatAlwaysSaysTheTokenExpiredGetsOneRefresh) {
  // A refresh succeeds here and yet each visit is refused, the new token's included. A client that
  // refreshed on each refusal would never stop.
  ScriptedHttpServer server([](const Request& r) {
    if (IsPath(r, "/api/v1/refresh_token/"))
      return ScriptedHttpServer::Answer(
          200, R"({"data":{"token":"tk-fresh-61","refresh_token":"rf-fresh-61"}})");
    return ScriptedHttpServer::Answer(401, R"({"alias":"lifetime_token_off"})");
  });
  extraSecrets = {"tk-stale-19", "rf-stale-19", "tk-fresh-61", "rf-fresh-61"};
  // Written to the store before the run starts, so the client finds tokens as on a later start and
  // begins with a visit instead of a token request.
  stores.credentials->SetString(StorageController::ACCESS_TOKEN_KEY, "tk-stale-19");
  stores.credentials->SetString(StorageController::REFRESH_TOKEN_KEY, "rf-stale-19");
  StartRun(server.Url("/"));
  api().InitTokens();
  ASSERT_TRUE(PumpUntil([&] { return !api().TokenFlowRunning(); }));
  // Sixty more frames after the end of the flow, so that a second round would show in the list of
  // paths.
  PumpFrames(60);
  std::vector<std::string> paths;
  for (const Request& r : server.Requests())
    paths.push_back(PathOf(r.target));
  EXPECT_THAT(paths, ElementsAre("/api/v1/visit/", "/api/v1/refresh_token/", "/api/v1/visit/"));
  // The refreshed tokens stay stored although the visit made with them was refused as well; only
  // the user id, which comes with a visit's answer, is missing.
  EXPECT_EQ(storage().AccessToken(), "tk-fresh-61");
  EXPECT_EQ(storage().UserId(), "");
}

// A 2xx that holds no token is a failure: nothing stored is overwritten with "", and no visit
// goes out with an empty token.
TEST_F(APIManagerBackendTest, AnAnswerWithoutATokenStoresNothing) {
  // From no JSON at all, through objects without the field, to fields of the wrong kind. The body
  // with a number as its token also holds a usable refresh token: that must not be stored alone,
  // as the pair is taken whole or not at all.
  const char* bodies[] = {
      "<html>ok</html>",
      "{}",
      R"({"data":{}})",
      R"({"data":{"token":""}})",
      R"({"data":{"token":5,"refresh_token":"rf-x"}})",
      R"({"data":"token"})",
      "",
  };
  for (const char* body : bodies) {
    // Each body is tried on both ways to a token. On a first start it answers the token request;
    // with tokens already stored, the refused visit leads to a refresh, and the body answers that.
    for (bool refresh : {false, true}) {
      SCOPED_TRACE(std::string(body) + (refresh ? " (refresh)" : " (token)"));
      ScriptedHttpServer server([&](const Request& r) {
        if (IsPath(r, "/api/v1/visit/"))
          return ScriptedHttpServer::Answer(401, R"({"alias":"lifetime_token_off"})");
        return ScriptedHttpServer::Answer(200, body);
      });
      // The stores outlive a run, so the tokens written for one refresh case would otherwise still
      // be there when the next body begins as a first start.
      NewPlayer();
      extraSecrets = {"tk-kept-3", "rf-kept-3", "u-kept-3"};
      if (refresh) {
        stores.credentials->SetString(StorageController::ACCESS_TOKEN_KEY, "tk-kept-3");
        stores.credentials->SetString(StorageController::REFRESH_TOKEN_KEY, "rf-kept-3");
        stores.settings->SetString(StorageController::USER_ID_KEY, "u-kept-3");
      }
      StartRun(server.Url("/"));
      api().InitTokens();
      ASSERT_TRUE(PumpUntil([&] { return !api().TokenFlowRunning(); }));
      PumpFrames(10);
      EXPECT_EQ(storage().AccessToken(), refresh ? "tk-kept-3" : "");
      EXPECT_EQ(storage().RefreshToken(), refresh ? "rf-kept-3" : "");
      EXPECT_EQ(storage().UserId(), refresh ? "u-kept-3" : "");
      // An empty string reads the same as a missing key, so the key itself is checked: a failed
      // first start must not even write "".
      EXPECT_EQ(stores.credentials->HasKey(StorageController::ACCESS_TOKEN_KEY), refresh);
      // First start: the token request only. Refresh: visit, refresh, and no second visit.
      EXPECT_EQ(server.Requests().size(), refresh ? 2u : 1u);
    }
  }
}

// However the server fails, the frames go on, the flow ends after its one request and nothing
// is asked again.
TEST_F(APIManagerBackendTest, ABackendThatFailsEndsTheFlowQuietly) {
  // Bytes that are not valid UTF-8, let alone JSON. The text is made once, and the script below
  // holds it by reference, so it has to outlive the cases.
  const std::string garbage(10 * 1024 * 1024, '\x9c');
  struct Case {
    const char* what;
    ScriptedHttpServer::Script script;
  };
  const Case cases[] = {
      {"HTTP 500", [](const Request&) { return ScriptedHttpServer::Answer(500, "<h1>down</h1>"); }},
      {"not JSON", [](const Request&) { return ScriptedHttpServer::Answer(200, "not json"); }},
      {"silent", [](const Request&) { return ScriptedHttpServer::Silent(); }},
      {"10 MB of garbage",
       [&](const Request&) { return ScriptedHttpServer::Answer(200, garbage, "text/plain"); }},
      {"closed mid-body",
       [](const Request&) {
         // The header promises 900 bytes but only the 12 bytes of a cut-off JSON text follow
         // before the connection closes. The client must take this as a failed request and not
         // parse what it got.
         return Reply{"HTTP/1.1 200 OK\r\nContent-Length: 900\r\n\r\n{\"data\":{\"to", true};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedHttpServer server(c.script);
    NewPlayer();
    StartRun(server.Url("/"), 300);
    api().InitTokens();
    // An event goes out beside the token request, so the failure is met by both kinds of request.
    // It does not wait for a token.
    api().SendStartLvl("3");
    const long long before = Run().engine->time.FrameCount();
    // Waits for all requests and not just for the token flow, since the event may be the last one
    // to fail.
    ASSERT_TRUE(PumpUntil([&] { return Run().engine->http.InFlight() == 0; }));
    // More than one frame passed while the requests were open, so waiting for the server does not
    // hold up the game loop.
    EXPECT_GT(Run().engine->time.FrameCount(), before + 1);
    PumpFrames(30);
    EXPECT_FALSE(api().TokenFlowRunning());
    // The token request and the event, once each: no visit follows a failed token request, and
    // neither is sent a second time.
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(storage().AccessToken(), "");
  }
}

TEST_F(APIManagerBackendTest, NothingListeningCostsOneClearLine) {
  std::vector<std::string> warnings;
  // Declared after the list it fills, so the sink is taken out before the list is destroyed. Each
  // line is copied into a string, as the sink is handed only a view of it.
  engine::ScopedDiagnosticsSink sink([&](std::string_view line) { warnings.emplace_back(line); });
  StartRun("http://127.0.0.1:1/crm/");
  api().InitTokens();
  api().SendStartLvl("1");
  api().SendLevelFinish("1", "won");
  ASSERT_TRUE(PumpUntilQuiet());
  // Three requests were made, the token and two events, and all of them fail. The warning is given
  // once for the backend and not once for each request.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], StartsWith("salvo: the backend at http://127.0.0.1:1 does not answer"));
  EXPECT_THAT(warnings[0], HasSubstr("the game goes on without it"));
}

// Every event as the reference backend received it: path, query order and escaping.
TEST_F(APIManagerBackendTest, EveryEndpointArrivesWithItsPathAndQueryInOrder) {
  LoopbackBackend& backend = Backend();
  StartRun(backend.Domain());
  api().InitTokens();
  // The events read the access token at the moment they are sent. Only after the flow has ended do
  // they carry the one that the expected targets are built with.
  ASSERT_TRUE(PumpUntil([&] { return !api().TokenFlowRunning(); }));
  const std::string t = storage().AccessToken();
  const std::string adsId = storage().AdvertisingId();
  const engine::AppInfo& app = Run().engine->application;
  struct Case {
    std::function<void(APIManager&)> call;
    std::string target;
  };
  // The campaign id shows the escaping: the space becomes %20, "&" %26, "=" %3D, "#" %23, and each
  // é its two UTF-8 bytes %C3%A9. The message token of push_open is absent from its target because
  // it travels in the body.
  const std::vector<Case> cases = {
      {[](APIManager& a) { a.SendStartLvl("7"); },
       "POST /crm/api/v1/start_level/?access_token=" + t + "&num=7"},
      {[](APIManager& a) { a.SendLevelFinish("7", "won"); },
       "POST /crm/api/v1/end_level/?access_token=" + t +
           "&num=7&count_errors=0&count_hints=0&status=won"},
      {[](APIManager& a) { a.SendFailType("8", "step_error"); },
       "POST /crm/api/v1/event_fails/?access_token=" + t + "&num=8&fail_type=step_error"},
      {[](APIManager& a) { a.SendEventOnContinue("8", "line_error"); },
       "POST /crm/api/v1/event_steps/?access_token=" + t + "&num=8&fail_type=line_error"},
      {[](APIManager& a) { a.SendInterstitialShowed("6", "levelFinish"); },
       "POST /crm/api/v1/ads_int/?access_token=" + t + "&id_level=6&reward_item=levelFinish"},
      {[](APIManager& a) { a.SendEventSendAppTrack("spring sale&x=1#top \xc3\xa9t\xc3\xa9"); },
       "POST /crm/api/v1/add_track/?access_token=" + t +
           "&campaign_id=spring%20sale%26x%3D1%23top%20%C3%A9t%C3%A9"},
      {[](APIManager& a) { a.SendEventPushOpen("mt-90e1"); },
       "POST /crm/api/v1/push_open/?access_token=" + t},
      {[](APIManager& a) { a.SendDeviceInfo("pt-4b7f"); },
       "POST /crm/api/v1/device/?access_token=" + t +
           "&push_token=pt-4b7f&type=android&model=" + engine::HttpQueryEscape(app.DeviceModel()) +
           "&os_version=" + engine::HttpQueryEscape(app.OperatingSystem()) + "&app_version=" +
           engine::HttpQueryEscape(app.Version()) + "&time_zone=210&lang=en&ads_id=" + adsId},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    // The calls are made one at a time and each is pumped to its end, so exactly one line is added
    // and the last one belongs to this call.
    const size_t before = backend.Received().size();
    c.call(api());
    ASSERT_TRUE(PumpUntilQuiet());
    const std::vector<std::string> got = backend.Received();
    ASSERT_EQ(got.size(), before + 1);
    EXPECT_EQ(got.back(), c.target);
  }
  const backend::BackendStore::Summary summary = backend.Summary();
  // The campaign id with "&", spaces, "#" and non-ASCII text arrived as the one value it is.
  EXPECT_THAT(summary.campaigns, ElementsAre("spring sale&x=1#top \xc3\xa9t\xc3\xa9"));
  // at() throws when a kind was never recorded, so a missing event fails the test instead of being
  // counted as 0.
  for (const char* kind : {"start_level", "end_level", "event_fails", "event_steps", "ads_int",
                           "add_track", "push_open"})
    EXPECT_EQ(summary.events.at(kind), 1) << kind;
  EXPECT_EQ(summary.devices, 1);
}

// The two JSON bodies and their header, and the empty forms of the other events.
TEST_F(APIManagerBackendTest, TheJsonBodiesAreCompactUtf8EvenFromBrokenText) {
  // InitTokens is not called here, so the three events are the only requests this server gets.
  ScriptedHttpServer server([](const Request&) { return ScriptedHttpServer::Answer(200, "{}"); });
  StartRun(server.Url("/"));
  api().SendEventSendAppTrack("c\xff\xfe-1");  // not UTF-8: a link can carry anything
  api().SendEventPushOpen("mt-\"q\"");
  api().SendStartLvl("2");
  ASSERT_TRUE(PumpUntilQuiet());
  std::vector<Request> got = server.Requests();
  ASSERT_EQ(got.size(), 3u);
  // The three requests are open at the same time and may arrive in any order, so they are looked
  // up by path and not by position.
  std::map<std::string, Request> byPath;
  for (const Request& r : got)
    byPath[PathOf(r.target)] = r;
  const Request& track = byPath["/api/v1/add_track/"];
  EXPECT_EQ(track.method, "POST");
  // JSON has to be valid UTF-8, so each of the two broken bytes FF and FE is replaced by U+FFFD,
  // the bytes EF BF BD. Passing them on, or failing while the body is written, would lose the
  // event.
  EXPECT_EQ(track.body, "{\"campaign_id\":\"c\xef\xbf\xbd\xef\xbf\xbd-1\"}");
  EXPECT_THAT(track.headers, HasSubstr("Content-Type: application/json"));
  // The query has no such limit: there the same two bytes are escaped as they are, so body and
  // query differ for broken text.
  EXPECT_EQ(QueryValue(track.target, "campaign_id"), "c%FF%FE-1");
  const Request& push = byPath["/api/v1/push_open/"];
  EXPECT_EQ(push.body, R"({"message_token":"mt-\"q\""})");
  EXPECT_THAT(push.headers, HasSubstr("Content-Type: application/json"));
  const Request& start = byPath["/api/v1/start_level/"];
  EXPECT_EQ(start.method, "POST");
  // An event without a JSON body sends none at all, not an empty object.
  EXPECT_EQ(start.body, "");
  EXPECT_THAT(LogText(), HasSubstr("SendAppTrack {}"));
}

TEST_F(APIManagerBackendTest, APushTokenBeforeTheFlowEndsGoesWithAnEmptyAccessToken) {
  LoopbackBackend& backend = Backend();
  StartRun(backend.Domain());
  api().InitTokens();
  // Called with no frame in between, so the token answer cannot have been handled yet. The request
  // goes out at once with an empty access_token instead of waiting for the flow.
  api().SendDeviceInfo("pt-early-3");
  ASSERT_TRUE(PumpUntil([&] { return !api().TokenFlowRunning(); }));
  // The device request is not part of the token flow and may still be open when the flow ends.
  ASSERT_TRUE(PumpUntilQuiet());
  std::string device;
  // It runs beside the flow's own requests, so its place among the received lines is not fixed and
  // it is found by its path.
  for (const std::string& line : backend.Received())
    if (PathOf(line) == "POST /crm/api/v1/device/") device = line;
  EXPECT_THAT(device, StartsWith("POST /crm/api/v1/device/?access_token=&push_token=pt-early-3&"));
  EXPECT_EQ(backend.Summary().devices, 1);
  EXPECT_THAT(Run().adIdTexts.back(), StartsWith("AdId (SendDeviceInfo) "));
}

TEST_F(APIManagerBackendTest, TrackingOffSendsTheZeroAdvertisingId) {
  LoopbackBackend& backend = Backend();
  StartRun(backend.Domain());
  // Must come before InitTokens, because the token request already carries the advertising id.
  api().SetAdTracking(false);
  api().InitTokens();
  api().SendDeviceInfo("pt-9");
  ASSERT_TRUE(PumpUntil([&] { return !api().TokenFlowRunning(); }));
  ASSERT_TRUE(PumpUntilQuiet());
  for (const std::string& line : backend.Received())
    if (line.find("ads_id=") != std::string::npos) {
      EXPECT_EQ(QueryValue(line, "ads_id"), "0000-0000-0000-0000") << line;
    }
  // With tracking off the zeros are only sent: no id is made and none is stored.
  EXPECT_EQ(storage().AdvertisingId(), "");
  EXPECT_THAT(Run().adIdTexts, ElementsAre("AdId (InitTokens) 0000-0000-0000-0000",
                                           "AdId (SendDeviceInfo) 0000-0000-0000-0000"));
}

// The client secret travels in a query string: only to https or to this machine.
TEST_F(APIManagerBackendTest, TheClientSecretGoesOnlyToHttpsOrLoopback) {
  struct Case {
    const char* domain;
    bool tokenAsked;
  };
  const Case cases[] = {
      {"http://backend.salvo.dev/crm/", false}, {"http://10.0.0.7:8080/", false},
      {"https://backend.salvo.dev/crm/", true}, {"http://localhost:18471/", true},
      {"http://127.0.0.2:18471/", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.domain);
    NewPlayer();
    StartRun(c.domain);
    // Nothing leaves the machine: the requests stop at a backend that keeps them.
    struct Keep final : engine::HttpBackend {
      // Borrowed from the test, while the engine owns this backend. The list lasts for one turn of
      // the loop, so only Start may touch it, and Cancel must leave it alone.
      std::vector<std::string>* urls;
      explicit Keep(std::vector<std::string>* u) : urls(u) {}
      void Start(std::uint64_t, const engine::HttpRequest& r, const engine::HttpLimits&) override {
        urls->push_back(r.url);
      }
      void Cancel(std::uint64_t) override {}
      void Poll(std::vector<std::pair<std::uint64_t, engine::HttpResponse>>&) override {}
      void Wait(int) override {}
    };
    std::vector<std::string> urls;
    // Put in place after the run is built and before the first call, so that no request gets as
    // far as the network.
    Run().engine->http.SetBackend(std::make_unique<Keep>(&urls));
    api().InitTokens();
    api().SendStartLvl("1");
    Frame();
    bool token = false;
    for (const std::string& url : urls)
      token = token || url.find("api/v1/token/") != std::string::npos;
    EXPECT_EQ(token, c.tokenAsked);
    // The events, which carry no secret, go either way.
    EXPECT_EQ(urls.size(), c.tokenAsked ? 2u : 1u);
    if (!c.tokenAsked) {
      EXPECT_FALSE(api().TokenFlowRunning());
      EXPECT_THAT(LogText(), HasSubstr("the client secret goes only to an https or loopback "
                                       "backend"));
    }
  }
}

TEST_F(APIManagerBackendTest, TheShippedPlaceholderDomainSendsNothing) {
  StartRun("https://api.salvo-game.example/crm/");
  // Routes the HTTP layer's own reports to the log, so that they can be counted in its text below.
  Run().engine->http.SetReport([](std::string_view line) { Logger::Log(line); });
  api().InitTokens();
  api().SendStartLvl("1");
  api().SendLevelFinish("1", "won");
  Frame();
  EXPECT_EQ(Run().engine->http.InFlight(), 0u);
  EXPECT_FALSE(api().TokenFlowRunning());
  const std::string log = LogText();
  size_t count = 0;
  const std::string line = "HTTP: api.salvo-game.example is a reserved name";
  // Counts the occurrences, starting each search one character past the last hit. Three requests
  // were stopped, yet the name is reported once.
  for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
    ++count;
  EXPECT_EQ(count, 1u) << log;
}

TEST(APIManagerTimeZone, TheStandardOffsetInWholeMinutesTowardZero) {
  struct Case {
    const char* tz;
    const char* offset;
  };
  // The sign in a POSIX TZ text is reversed: it gives the hours to add to local time to reach UTC.
  // "<+03>-3" is thus three hours ahead of UTC and yields 180, and "EST5EDT" yields -300 whatever
  // the date of the test run.
  const Case cases[] = {
      {"UTC0", "0"},
      {"<+03>-3", "180"},
      {"EST5EDT,M3.2.0,M11.1.0", "-300"},  // daylight saving left out
      {"<+0530>-5:30", "330"},
      {"<-0330>3:30", "-210"},
      {"<+0545>-5:45:30", "345"},  // 345.5 minutes
      {"<-0030>0:30:45", "-30"},   // -30.75 minutes, toward zero
  };
  const char* saved = std::getenv("TZ");
  // Copied at once, because the pointer from getenv need not survive the setenv calls below.
  const std::string keep = saved ? saved : "";
  for (const Case& c : cases) {
    ::setenv("TZ", c.tz, 1);
    // Only the variable has been changed at this point, so TimeZoneOffset has to pick up the new
    // zone itself on each call.
    EXPECT_EQ(APIManager::TimeZoneOffset(), c.offset) << c.tz;
  }
  // An unset TZ and an empty one mean different things, so a variable that was not there is
  // removed again. Later tests in the process then see the zone they would have had.
  if (saved)
    ::setenv("TZ", keep.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

}  // namespace
}  // namespace salvo::testing
