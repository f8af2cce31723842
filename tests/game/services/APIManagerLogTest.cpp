// What the backend client writes to the log: the lines before and after each request, with
// the answer's body (cut short) or the error, and never a token, a push token or a campaign id,
// whether the call comes straight in or from the game's start.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "content/Configs.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/HttpCurlBackend.h"
#include "game/flow/GameSceneFixture.h"
#include "progress/PlayerStores.h"
#include "progress/StorageController.h"
#include "services/APIManager.h"
#include "services/AnalyticsManager.h"
#include "support/ScriptedHttpServer.h"
#include "support/TempFolder.h"
#include "util/Logger.h"

namespace salvo::testing {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

// The backend client alone, in a scene of its own, against `domain` over libcurl.
class BackendClient {
 public:
  explicit BackendClient(const std::string& domain) {
    settings = folder.Write("settings.json", R"({"_domain": ")" + domain + R"("})");
    Configs::Sources sources;
    sources.settings = settings;
    engine::Result<Configs> loaded = Configs::Load(sources);
    EXPECT_TRUE(loaded.Ok());
    if (loaded.Ok()) configs = *loaded;
    std::string why;
    engine.http.SetBackend(engine::HttpCurlBackend::Create(why));
    engine::GameObject& managers = engine.CreateScene("api").CreateObject("Managers");
    storage = &managers.AddComponent<StorageController>(*stores.settings, *stores.credentials);
    api = &managers.AddComponent<APIManager>();
    api->Setup(&configs, storage, nullptr, nullptr);
  }
  APIManager& Api() { return *api; }
  void PumpUntilQuiet() {
    for (int i = 0; i < 2000 && engine.http.InFlight() > 0; ++i) {
      engine.http.Wait(5);
      engine.Frame(1.0f / 60.0f);
    }
  }

  TempFolder folder{"salvo-api-client"};
  std::filesystem::path settings;
  Configs configs;
  PlayerStores stores = InMemoryPlayerStores();
  engine::Engine engine;
  StorageController* storage = nullptr;
  APIManager* api = nullptr;
};

// The log is on, to a file of the test's own, for the test only.
class LogToFile {
 public:
  LogToFile() { EXPECT_TRUE(Logger::Open(file.string())); }
  ~LogToFile() { Logger::Close(); }
  LogToFile(const LogToFile&) = delete;
  LogToFile& operator=(const LogToFile&) = delete;

  std::string Text() const {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  TempFolder folder{"salvo-api-log"};
  std::filesystem::path file = folder / "game.log";
};

// The text of each line, without its time and level.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    size_t level = line.find(" INFO ");
    if (level != std::string::npos) lines.push_back(line.substr(level + 6));
    at = end + 1;
  }
  return lines;
}

struct CallCase {
  const char* what;
  std::function<void(APIManager&)> call;
  std::string value;                   // what the call was given that must stay out of the log
  std::vector<std::string> onAnswer;   // the lines when the backend answers {"status":"ok"}
  std::vector<std::string> onFailure;  // the lines when it answers HTTP 500
  ServiceCall recorded;
};

// Each call writes its lines before the request goes and when the answer is in, with the
// answer's body or the error; none shows a token, a push token or a campaign id.
TEST(APIManagerLogTest, EachCallWritesItsLinesBeforeAndAfterAndNeverASecret) {
  const std::string ok = R"({"status":"ok"})";
  const std::string failed = "HTTP error 500";
  const std::vector<CallCase> cases = {
      {"start level",
       [](APIManager& api) { api.SendStartLvl("4172839"); },
       "",
       {"SendStartLevel 4172839", "SendStartLevel " + ok},
       {"SendStartLevel 4172839", "SendStartLevel " + failed},
       {"SendStartLvl", {"4172839"}}},
      {"level end",
       [](APIManager& api) { api.SendLevelFinish("12", "won"); },
       "",
       {"SendEndLevel: levelNumber - 12, status: won", "send level end true" + ok},
       {"SendEndLevel: levelNumber - 12, status: won", failed},
       {"SendLevelFinish", {"12", "won"}}},
      {"fail type",
       [](APIManager& api) { api.SendFailType("3", "line_error"); },
       "",
       {"SendEventFails: levelNumber - 3, failType: line_error", "SendEventFails " + ok},
       {"SendEventFails: levelNumber - 3, failType: line_error", failed},
       {"SendFailType", {"3", "line_error"}}},
      {"continue",
       [](APIManager& api) { api.SendEventOnContinue("3", "again"); },
       "",
       {"SendEventSteps " + ok},
       {failed},
       {"SendEventOnContinue", {"3", "again"}}},
      {"interstitial",
       [](APIManager& api) { api.SendInterstitialShowed("5", "levelFinish"); },
       "",
       {},
       {},
       {"SendInterstitialShowed", {"5", "levelFinish"}}},
      {"campaign id",
       [](APIManager& api) { api.SendEventSendAppTrack("cmp spring&sale"); },
       "cmp spring&sale",
       {"SendAppTrack " + ok},
       {failed},
       {"SendEventSendAppTrack", {"cmp spring&sale"}}},
      {"message token",
       [](APIManager& api) { api.SendEventPushOpen("mt-51be77f302"); },
       "mt-51be77f302",
       {"SendPushOpen " + ok},
       {failed},
       {"SendEventPushOpen", {"mt-51be77f302"}}},
      {"push token",
       [](APIManager& api) { api.SendDeviceInfo("pt-9c41e0d7aa"); },
       "pt-9c41e0d7aa",
       {},
       {},
       {"SendDeviceInfo", {"pt-9c41e0d7aa"}}},
  };
  for (bool answers : {true, false}) {
    ScriptedHttpServer server([answers](const ScriptedHttpServer::Request&) {
      return answers ? ScriptedHttpServer::Answer(200, R"({"status":"ok"})")
                     : ScriptedHttpServer::Answer(500, "<h1>down</h1>", "text/html");
    });
    for (const CallCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (answers ? ", answered" : ", failed"));
      BackendClient client(server.Url("/"));
      LogToFile log;
      c.call(client.Api());
      client.PumpUntilQuiet();
      const std::string text = log.Text();
      EXPECT_EQ(Lines(text), answers ? c.onAnswer : c.onFailure) << text;
      if (!c.value.empty()) {
        EXPECT_THAT(text, Not(HasSubstr(c.value)));
      }
      ASSERT_EQ(client.Api().Calls().size(), 1u);
      EXPECT_EQ(client.Api().Calls()[0], c.recorded);
    }
  }
}

TEST(APIManagerLogTest, ALoggedBodyIsCutShort) {
  const std::string body = "{\"pad\":\"" + std::string(3000, 'x') + "\"}";
  ScriptedHttpServer server(
      [&](const ScriptedHttpServer::Request&) { return ScriptedHttpServer::Answer(200, body); });
  BackendClient client(server.Url("/"));
  LogToFile log;
  client.Api().SendEventOnContinue("2", "again");
  client.PumpUntilQuiet();
  std::vector<std::string> lines = Lines(log.Text());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "SendEventSteps " + body.substr(0, APIManager::LOGGED_BODY_BYTES) + "... (" +
                          std::to_string(body.size()) + " bytes)");
}

// What the client was handed stays out of every later line, whoever writes it: the game
// reports the deep link a campaign id came in to analytics right after, and that is logged.
TEST(APIManagerLogTest, AHandedTokenOrCampaignIdIsMaskedInLaterLinesToo) {
  engine::Engine engine;
  engine::Scene& scene = engine.CreateScene("api");
  APIManager& api = scene.CreateObject("APIManager").AddComponent<APIManager>();
  AnalyticsManager& analytics =
      scene.CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
  LogToFile log;
  api.SendDeviceInfo("pt-04d2f6a1bc");
  api.SendEventSendAppTrack("cmp-autumn-7f");
  analytics.SendAnalyticsServiceEvent("DeepLink => salvo://open?campaign=cmp-autumn-7f&t=" +
                                      std::string("pt-04d2f6a1bc"));
  std::string text = log.Text();
  EXPECT_THAT(text, Not(HasSubstr("pt-04d2f6a1bc")));
  EXPECT_THAT(text, Not(HasSubstr("cmp-autumn-7f")));
  EXPECT_THAT(text, HasSubstr("Analytics service event ===> DeepLink => "
                              "salvo://open?campaign=[redacted]&t=[redacted]"));
}

// The game's own start: the push service's token reaches the backend client through the scene,
// and the log never shows it.
class APIManagerSceneLogTest : public GameSceneFixture {};

TEST_F(APIManagerSceneLogTest, TheStartsPushTokenIsSentButNotLogged) {
  AddLevel({{5, 1, 400}});
  LogToFile log;
  Start();
  PlayFromMain();
  std::string token;
  for (const ServiceCall& call : game.api->Calls())
    if (call.name == "SendDeviceInfo" && !call.args.empty()) token = call.args[0];
  ASSERT_FALSE(token.empty()) << "the start sends the device's push token";
  std::string text = log.Text();
  EXPECT_THAT(text, HasSubstr("INFO SendStartLevel 1\n"));
  EXPECT_THAT(text, Not(HasSubstr(token)));
}

}  // namespace
}  // namespace salvo::testing
