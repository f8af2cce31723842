// The in-app review routine: a new client for each request, the request's error ending the
// routine, the token launched with the client that gave it; and this platform's client, which
// has no review to give and says so once.
#include "services/IARManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "support/TempFolder.h"
#include "util/CoroutineManager.h"
#include "util/Logger.h"

namespace salvo::testing {
namespace {

using ::testing::ElementsAre;

// A store that answers each step a frame later, as a phone's does, and tells what it was asked.
class ScriptedReviewClient : public IReviewClient {
 public:
  ScriptedReviewClient(std::string name, std::string error, std::vector<std::string>& asked)
      : _name(std::move(name)), _error(std::move(error)), _asked(asked) {}

  std::shared_ptr<ReviewRequest> RequestReviewFlow() override {
    _asked.push_back(_name + " request");
    _request = std::make_shared<ReviewRequest>();
    return _request;
  }
  std::shared_ptr<engine::AsyncOperation> LaunchReviewFlow(const std::string& info) override {
    _asked.push_back(_name + " launch " + info);
    _launch = std::make_shared<engine::AsyncOperation>();
    return _launch;
  }
  // The store's answers.
  void Answer() {
    if (_request && !_request->IsDone()) {
      _request->error = _error;
      if (_error.empty()) _request->reviewInfo = "token-of-" + _name;
      _request->Complete();
    } else if (_launch) {
      _launch->Complete();
    }
  }

 private:
  std::string _name;
  std::string _error;
  std::vector<std::string>& _asked;
  std::shared_ptr<ReviewRequest> _request;
  std::shared_ptr<engine::AsyncOperation> _launch;
};

class IARManagerTest : public ::testing::Test {
 protected:
  IARManagerTest() { review.SetCoroutineManager(&coroutines); }

  // The next clients the factory hands out, in order.
  void UseClients(std::vector<std::shared_ptr<ScriptedReviewClient>> next) {
    clients = next;
    review.SetClientFactory([next, at = std::size_t{0}]() mutable {
      return std::shared_ptr<IReviewClient>(next.at(at++));
    });
  }
  void Frame() { engine.Frame(1.0f / 60.0f); }
  std::string LogText() const {
    std::ifstream in(logFile);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  engine::Engine engine;
  engine::Scene& scene = engine.CreateScene("review");
  engine::GameObject& managers = scene.CreateObject("Managers");
  CoroutineManager& coroutines = managers.AddComponent<CoroutineManager>();
  IARManager& review = managers.AddComponent<IARManager>();
  std::vector<std::shared_ptr<ScriptedReviewClient>> clients;
  std::vector<std::string> asked;
  TempFolder folder{"salvo-review"};
  std::filesystem::path logFile = folder / "game.log";
};

TEST_F(IARManagerTest, TwoRequestsInARowRunTwoRoutinesEachWithItsOwnClient) {
  auto first = std::make_shared<ScriptedReviewClient>("first", "", asked);
  auto second = std::make_shared<ScriptedReviewClient>("second", "", asked);
  UseClients({first, second});
  review.ShowRatePopup();
  EXPECT_EQ(review.ReviewManager(), first.get());
  review.ShowRatePopup();
  // The second replaces the field; the first routine still waits on its own client.
  EXPECT_EQ(review.ReviewManager(), second.get());
  EXPECT_EQ(review.RequestCount(), 2);
  EXPECT_THAT(asked, ElementsAre("first request", "second request"));
  first->Answer();
  second->Answer();
  Frame();
  // Each token goes back to the client that gave it.
  EXPECT_THAT(asked, ElementsAre("first request", "second request", "first launch token-of-first",
                                 "second launch token-of-second"));
  EXPECT_TRUE(review.IsRequesting());
  first->Answer();
  second->Answer();
  Frame();
  EXPECT_FALSE(review.IsRequesting());
  EXPECT_EQ(asked.size(), 4u);
}

TEST_F(IARManagerTest, ARequestThatFailsEndsTheRoutineWithoutALaunch) {
  auto failing = std::make_shared<ScriptedReviewClient>("failing", "store unavailable", asked);
  UseClients({failing});
  review.ShowRatePopup();
  failing->Answer();
  for (int i = 0; i < 5; ++i)
    Frame();
  EXPECT_THAT(asked, ElementsAre("failing request"));
  EXPECT_FALSE(review.IsRequesting());
}

TEST_F(IARManagerTest, ThisPlatformHasNoReviewAndSaysSoOnce) {
  ASSERT_TRUE(Logger::Open(logFile.string()));
  review.ShowRatePopup();
  const IReviewClient* firstClient = review.ReviewManager();
  Frame();
  review.ShowRatePopup();
  Frame();
  Logger::Close();
  EXPECT_EQ(review.RequestCount(), 2);
  EXPECT_NE(review.ReviewManager(), nullptr);
  EXPECT_NE(review.ReviewManager(), firstClient) << "a new client for each request";
  EXPECT_FALSE(review.IsRequesting());
  const std::string text = LogText();
  const std::string line =
      std::string("In-app review: ") + NoStoreReviewClient::NO_REVIEW_API + "; nothing to show";
  ASSERT_NE(text.find(line), std::string::npos) << text;
  EXPECT_EQ(text.find(line), text.rfind(line)) << "logged once:\n" << text;
}

}  // namespace
}  // namespace salvo::testing
