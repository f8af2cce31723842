// What the backend client writes to the log: each call by name with its arguments named, and
// never a token or a campaign id, whether the call comes straight in or from the game's start.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/flow/GameSceneFixture.h"
#include "services/APIManager.h"
#include "services/AnalyticsManager.h"
#include "support/TempFolder.h"
#include "util/Logger.h"

namespace salvo::testing {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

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

struct CallCase {
  const char* what;
  std::function<void(APIManager&)> call;
  std::string value;  // what the call was given that must stay out of the log
  std::string line;   // how the log shows the call
  ServiceCall recorded;
};

TEST(APIManagerLogTest, ACallIsLoggedByItsArgumentsNamesAndNeverByTheirValues) {
  // Values unlike anything else in the log, so a leak cannot hide behind a chance match.
  const std::vector<CallCase> cases = {
      {"push token",
       [](APIManager& api) { api.SendDeviceInfo("pt-9c41e0d7aa"); },
       "pt-9c41e0d7aa",
       "INFO API: SendDeviceInfo(pushToken)",
       {"SendDeviceInfo", {"pt-9c41e0d7aa"}}},
      {"message token",
       [](APIManager& api) { api.SendEventPushOpen("mt-51be77f302"); },
       "mt-51be77f302",
       "INFO API: SendEventPushOpen(messageToken)",
       {"SendEventPushOpen", {"mt-51be77f302"}}},
      {"campaign id",
       [](APIManager& api) { api.SendEventSendAppTrack("cmp spring&sale"); },
       "cmp spring&sale",
       "INFO API: SendEventSendAppTrack(campaignId)",
       {"SendEventSendAppTrack", {"cmp spring&sale"}}},
      {"two arguments",
       [](APIManager& api) { api.SendLevelFinish("4172839", "won"); },
       "4172839",
       "INFO API: SendLevelFinish(levelNumber, status)",
       {"SendLevelFinish", {"4172839", "won"}}},
  };
  engine::Engine engine;
  engine::Scene& scene = engine.CreateScene("api");
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.what);
    LogToFile log;
    APIManager& api = scene.CreateObject("APIManager").AddComponent<APIManager>();
    c.call(api);
    std::string text = log.Text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_THAT(text, EndsWith(c.line + "\n"));
    EXPECT_THAT(text, Not(HasSubstr(c.value)));
    // The call itself still carries the value to the backend.
    ASSERT_EQ(api.Calls().size(), 1u);
    EXPECT_EQ(api.Calls()[0], c.recorded);
  }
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
  EXPECT_THAT(text,
              HasSubstr("Analytics: DeepLink => salvo://open?campaign=[redacted]&t=[redacted]"));
}

// The game's own start: the push service's token reaches the backend client through the scene,
// and the log shows that it was sent, not what it was.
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
  EXPECT_THAT(text, HasSubstr("INFO API: SendDeviceInfo(pushToken)\n"));
  EXPECT_THAT(text, HasSubstr("INFO API: SendStartLvl(levelNumber)\n"));
  EXPECT_THAT(text, Not(HasSubstr(token)));
}

}  // namespace
}  // namespace salvo::testing
