// The analytics fan-out: the log line, then the ad network's analytics, the analytics service
// and the social SDK, in that order; the social SDK only once it has started; and the files
// the services are on this platform.
#include "services/AnalyticsManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "services/AnalyticsSink.h"
#include "services/SocialManager.h"
#include "support/TempFolder.h"
#include "util/Logger.h"

namespace salvo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Every sink writes into one list, so the order across them shows.
struct Heard {
  std::vector<std::string> lines;
};

class RecordingSink : public IAnalyticsSink {
 public:
  RecordingSink(std::string name, Heard& heard) : _name(std::move(name)), _heard(heard) {}
  void LogEvent(std::string_view eventName, std::optional<float> value) override {
    std::string line = _name + ": " + std::string(eventName);
    if (value) line += " = " + std::to_string(*value);
    _heard.lines.push_back(line);
  }

 private:
  std::string _name;
  Heard& _heard;
};

// A social SDK that has started once asked to.
struct StartingSocialSdk : ISocialSdk {
  bool IsInitialized() const override { return initialized; }
  void Init(std::function<void()>) override { initialized = true; }
  void ActivateApp() override {}
  void GetAppLink(LinkCallback) override {}
  void FetchDeferredAppLinkData(LinkCallback) override {}
  bool initialized = false;
};

class AnalyticsManagerTest : public ::testing::Test {
 protected:
  AnalyticsManagerTest() {
    social.SetSdk(&sdk);
    auto sinks = std::make_shared<AnalyticsSinks>();
    sinks->adNetwork = std::make_shared<RecordingSink>("ads", heard);
    sinks->analyticsService = std::make_shared<RecordingSink>("service", heard);
    sinks->social = std::make_shared<RecordingSink>("social", heard);
    analytics.SetSinks(sinks);
    analytics.SetSocialManager(&social);
  }

  std::string LogText() const {
    std::ifstream in(logFile);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  StartingSocialSdk sdk;
  engine::Engine engine;
  engine::Scene& scene = engine.CreateScene("analytics");
  engine::GameObject& managers = scene.CreateObject("Managers");
  SocialManager& social = managers.AddComponent<SocialManager>();
  AnalyticsManager& analytics = managers.AddComponent<AnalyticsManager>();
  Heard heard;
  TempFolder folder{"salvo-analytics"};
  std::filesystem::path logFile = folder / "game.log";
};

TEST_F(AnalyticsManagerTest, AnEventIsLoggedThenReachesTheThreeServicesInOrder) {
  social.SocialInit();
  ASSERT_TRUE(Logger::Open(logFile.string()));
  analytics.SendEvent("start_level");
  Logger::Close();
  EXPECT_THAT(heard.lines,
              ElementsAre("ads: start_level", "service: start_level", "social: start_level"));
  EXPECT_THAT(LogText(), HasSubstr(" INFO Event ===> start_level\n"));
  // The single-service calls reach their own service only.
  heard.lines.clear();
  analytics.SendAnalyticsServiceEvent("DeepLink => ");
  analytics.SendSocialEvent("fb_mobile_level_achieved", 7.0f);
  analytics.SendSocialEvent("fb_mobile_tutorial_completion");
  EXPECT_THAT(heard.lines,
              ElementsAre("service: DeepLink => ", "social: fb_mobile_level_achieved = 7.000000",
                          "social: fb_mobile_tutorial_completion"));
}

TEST_F(AnalyticsManagerTest, TheSocialSdkTakesNothingBeforeItHasStarted) {
  analytics.SendSocialEvent("fb_mobile_tutorial_completion");
  analytics.SendSocialEvent("fb_mobile_level_achieved", 20.0f);
  analytics.SendEvent("start_level");
  // The other two services still get their share.
  EXPECT_THAT(heard.lines, ElementsAre("ads: start_level", "service: start_level"));
  heard.lines.clear();
  social.SocialInit();
  analytics.SendSocialEvent("fb_mobile_tutorial_completion");
  EXPECT_THAT(heard.lines, ElementsAre("social: fb_mobile_tutorial_completion"));
  // Without a social SDK at all, nothing goes its way either.
  heard.lines.clear();
  analytics.SetSocialManager(nullptr);
  analytics.SendEvent("start_level");
  EXPECT_THAT(heard.lines, ElementsAre("ads: start_level", "service: start_level"));
}

TEST(AnalyticsFileSinkTest, EachEventIsOneJsonLineWithItsTimeNameAndValue) {
  TempFolder folder{"salvo-analytics-file"};
  // 2027-01-04T10:38:35.123Z
  const auto at = std::chrono::system_clock::time_point(std::chrono::milliseconds(1799059115123));
  std::shared_ptr<AnalyticsSinks> sinks =
      AnalyticsSinks::OpenFiles(folder.path(), [at] { return at; });
  sinks->adNetwork->LogEvent("start_level", std::nullopt);
  sinks->social->LogEvent("fb_mobile_level_achieved", 12.0f);
  // A deep link is outside input: bytes that are not UTF-8 still make a valid line.
  sinks->analyticsService->LogEvent("DeepLink => salvo://x?c=\xff\xfe\n", std::nullopt);
  sinks.reset();  // written before the files close
  auto read = [&](const char* name) {
    std::ifstream in(folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(read(AnalyticsSinks::AD_NETWORK_FILE),
            "{\"time\":\"2027-01-04T10:38:35.123Z\",\"event\":\"start_level\",\"value\":null}\n");
  EXPECT_EQ(read(AnalyticsSinks::SOCIAL_FILE),
            "{\"time\":\"2027-01-04T10:38:35.123Z\",\"event\":\"fb_mobile_level_achieved\","
            "\"value\":12.0}\n");
  const std::string service = read(AnalyticsSinks::ANALYTICS_SERVICE_FILE);
  ASSERT_FALSE(service.empty());
  EXPECT_EQ(service.find('\n'), service.size() - 1);
  nlohmann::json line = nlohmann::json::parse(service);
  EXPECT_EQ(line["event"], "DeepLink => salvo://x?c=\xEF\xBF\xBD\xEF\xBF\xBD\n");
}

}  // namespace
}  // namespace salvo::testing
