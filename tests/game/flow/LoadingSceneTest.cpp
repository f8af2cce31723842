// The loading scene: the first launch, the start screen's bar while the game scene loads in
// the background, and the moment the game scene takes over (remote values early, late, never).
#include <fstream>
#include <sstream>

#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "flow/LoadingSceneContext.h"
#include "game/flow/GameSceneFixture.h"
#include "scenes/LoadingSceneBuilder.h"
#include "screens/StartView.h"
#include "util/Logger.h"

namespace salvo::testing {
namespace {

// What the start screen shows at the end of a frame, after its tweens: what is drawn.
struct Shown {
  int frame;
  std::string label;
  float slider;
};

class StartScreenRecorder : public engine::Component {
 public:
  StartScreenRecorder(engine::Label* label, engine::Slider* slider, const int* frame,
                      std::vector<Shown>* out)
      : label_(label), slider_(slider), frame_(frame), out_(out) {}
  void LateUpdate() override { out_->push_back({*frame_, label_->Text(), slider_->Value()}); }

 private:
  engine::Label* label_;
  engine::Slider* slider_;
  const int* frame_;
  std::vector<Shown>* out_;
};

class LoadingSceneTest : public GameSceneFixture {
 protected:
  LoadingSceneTest() { AddLevel({{5, 1, 400}}); }
  ~LoadingSceneTest() override { Logger::Close(); }

  // Opens the game as the program does: the loading scene first. `keepStores`: a later launch.
  void Launch(bool keepStores = false) {
    if (resources.configs.Steps() == 0) SetSettings(nlohmann::json::object());
    if (!keepStores) stores = InMemoryPlayerStores();
    resources.settings = stores.settings.get();
    resources.credentials = stores.credentials.get();
    sdl.reset();
    engine = std::make_unique<engine::Engine>();
    sdl = std::make_unique<engine::SdlInput>(*engine);
    engine->application.SetDeviceUniqueIdentifier(deviceId);
    frame = 0;
    shown.clear();
    game = {};
    GameSceneBuilder::Options options = launchOptions;
    options.remoteService = useRealService ? nullptr : remote;
    LoadingSceneBuilder::Install(
        *engine, resources, options, [this](GameSceneBuilder::GameScene& g) { game = g; },
        [this](const LoadingSceneBuilder::LoadingScene& l) {
          loading = l;
          engine::GameObject& start = l.startView->gameObject();
          auto* label = FindChild(start, "Progress Value")->GetComponent<engine::Label>();
          auto* slider = FindChild(start, "Progress")->GetComponent<engine::Slider>();
          l.scene->CreateObject("Recorder")
              .AddComponent<StartScreenRecorder>(label, slider, &frame, &shown);
        });
  }

  void Step() {
    ++frame;
    engine->Frame(DT);
  }
  bool LoadingOpen() const { return engine->FindScene("Loading") != nullptr; }
  bool GameOpen() const { return engine->FindScene("Game") != nullptr; }
  // The frames until the game scene is in (at most `limit` seconds); false when it never came.
  bool StepUntilGame(float limit = 10.0f) {
    for (int i = 0; i < static_cast<int>(limit / DT) && !GameOpen(); ++i)
      Step();
    return GameOpen();
  }
  float LoadProgress() const { return loading.context->AsyncLoad()->Progress(); }
  int LogLines(const std::string& with) const {
    std::ifstream in(logFolder / "salvo.log");
    int n = 0;
    for (std::string line; std::getline(in, line);)
      n += line.find(with) != std::string::npos ? 1 : 0;
    return n;
  }
  void OpenLog() { ASSERT_TRUE(Logger::Open((logFolder / "salvo.log").string())); }

  bool useRealService = false;
  GameSceneBuilder::Options launchOptions;  // what the program would pass
  std::string deviceId = "device-1";
  LoadingSceneBuilder::LoadingScene loading;  // valid while the loading scene is open
  int frame = 0;
  std::vector<Shown> shown;
  TempFolder logFolder{"salvo-loading-log"};
};

TEST_F(LoadingSceneTest, FirstLaunchIsRecordedBeforeTheRemoteConfigurationStarts) {
  std::vector<std::string> eventsAtCheck{"not checked"};
  bool recordsAtCheck = false;
  remote->onCall = [&](const std::string& call) {
    if (call != "check") return;
    eventsAtCheck = loading.analytics->EventNames();
    recordsAtCheck = stores.settings->HasKey(StorageController::GAME_KEY);
  };
  Launch();
  EXPECT_FALSE(stores.settings->HasKey(StorageController::GAME_KEY));
  EXPECT_TRUE(engine->screen.KeepAwake()) << "the screen never dims while loading";
  EXPECT_TRUE(loading.startView->gameObject().ActiveInHierarchy()) << "the start screen shows";
  ASSERT_TRUE(StepUntilGame());
  EXPECT_EQ(eventsAtCheck, std::vector<std::string>{"first_initialized"});
  EXPECT_TRUE(recordsAtCheck);
  EXPECT_EQ(remote->calls, (std::vector<std::string>{"check", "app", "fetch", "activate"}));

  // A later launch, the player past the first start: nothing is sent and nothing rewritten.
  Run(1.0f);
  Storage().SetIsFirstEntrance(false);
  Storage().SetCurrentLevel(4);
  remote->calls.clear();
  eventsAtCheck = {"not checked"};
  Launch(/*keepStores=*/true);
  ASSERT_TRUE(StepUntilGame());
  EXPECT_TRUE(eventsAtCheck.empty());
  EXPECT_EQ(remote->calls.front(), "check");
  EXPECT_EQ(Storage().CurrentLevel(), 4);
  EXPECT_FALSE(Storage().IsFirstEntrance());
}

TEST_F(LoadingSceneTest, RemoteValuesBeforeTheLoadIsReadyLetTheGameInTheFrameAfterNinety) {
  remote->fetchedLongs[Remote::RATE_MODAL_LEVEL_KEY] = 7;
  Launch();
  int ready = 0;  // the frame at whose end the load reached 0.9
  while (LoadingOpen() && frame < 120) {
    Step();
    if (!ready && LoadingOpen() && LoadProgress() >= 0.9f) {
      ready = frame;
      EXPECT_TRUE(loading.context->AllowSceneActivation()) << "the values came first here";
      EXPECT_FALSE(GameOpen());
    }
  }
  ASSERT_GT(ready, 2) << "the game scene loads over several frames";
  ASSERT_TRUE(GameOpen());
  EXPECT_EQ(frame, ready + 1);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().frame, ready + 1);
  EXPECT_EQ(shown.back().label, "100%");
  EXPECT_FLOAT_EQ(shown.back().slider, 1.0f);
  for (size_t i = 0; i + 1 < shown.size(); ++i)
    EXPECT_NE(shown[i].label, "100%") << "frame " << shown[i].frame;

  // The game scene starts with the fetched values: the service outlived the loading scene.
  ASSERT_TRUE(RunUntil([&] { return Context().IsSceneStarted(); }, 1.0f));
  EXPECT_EQ(game.remoteConfigs->RateModalLevel(), 7);
}

TEST_F(LoadingSceneTest, RemoteValuesAfterTheAnimationHoldTheBarAtNinetyThenOpenTheGame) {
  remote->holdFetch = true;
  remote->fetchedLongs[Remote::RATE_MODAL_LEVEL_KEY] = 9;
  SetSettings({{"_remoteConfigTimeLimit", 10}});
  Launch();
  const int animationEnd = static_cast<int>(LoadingSceneContext::LOADING_TIME / DT) + 2;
  for (int i = 0; i < animationEnd + 60; ++i)
    Step();
  ASSERT_TRUE(remote->FetchHeld());
  ASSERT_FALSE(GameOpen());
  EXPECT_FLOAT_EQ(LoadProgress(), 0.9f);
  for (const Shown& s : shown) {
    if (s.frame >= animationEnd) {
      EXPECT_EQ(s.label, "90%") << "frame " << s.frame;
    }
  }

  remote->ReleaseFetch();
  const int released = frame;
  ASSERT_TRUE(StepUntilGame(1.0f));
  // Fetched, activated, then the frame that shows 100 % and lets the game in.
  EXPECT_EQ(shown.back().label, "100%");
  EXPECT_EQ(shown.back().frame, frame);
  EXPECT_EQ(shown[shown.size() - 2].label, "90%");
  EXPECT_LE(frame - released, 3);
  ASSERT_TRUE(RunUntil([&] { return Context().IsSceneStarted(); }, 1.0f));
  EXPECT_EQ(game.remoteConfigs->RateModalLevel(), 9);
}

TEST_F(LoadingSceneTest,
       TimeLimitOpensTheGameWithTheHeldValuesWhenTheServiceIsSilentOrCannotStart) {
  for (bool cannotStart : {false, true}) {
    SCOPED_TRACE(cannotStart ? "cannot start" : "never answers");
    remote = std::make_shared<FakeRemoteConfigService>();
    remote->longs[Remote::RATE_MODAL_LEVEL_KEY] = 5;
    remote->fetchedLongs[Remote::RATE_MODAL_LEVEL_KEY] = 11;
    remote->longs[Remote::FIRST_START_VARIANT_KEY] = 1;
    if (cannotStart)
      remote->status = EDependencyStatus::UNAVAILABLE_MISSING;
    else
      remote->holdFetch = true;
    SetSettings({{"_remoteConfigTimeLimit", 2}});
    OpenLog();
    Launch();
    for (int i = 0; i < static_cast<int>(1.9f / DT); ++i)
      Step();
    EXPECT_FALSE(GameOpen()) << "not before the limit";
    ASSERT_TRUE(StepUntilGame(0.3f));
    EXPECT_EQ(shown.back().label, "100%");
    EXPECT_EQ(LogLines("no answer in 2 s"), 1);
    EXPECT_EQ(remote->fetches, cannotStart ? 0 : 1);

    ASSERT_TRUE(RunUntil([&] { return Context().IsSceneStarted(); }, 1.0f));
    EXPECT_EQ(game.remoteConfigs->RateModalLevel(), 5) << "the values the service held";
    Run(0.5f);
    EXPECT_TRUE(IsOpen(EView::MAIN));
    // An answer in the middle of play changes nothing and is not activated.
    remote->ReleaseFetch();
    Run(0.5f);
    EXPECT_EQ(remote->activations, 0);
    EXPECT_EQ(game.remoteConfigs->RateModalLevel(), 5);
    EXPECT_EQ(LogLines("no answer in 2 s"), 1);
    Logger::Close();
    std::filesystem::remove(logFolder / "salvo.log");
  }
}

TEST_F(LoadingSceneTest, FailedFetchOrNoBackendOpensTheGameWithinAFewFrames) {
  for (bool real : {false, true}) {
    SCOPED_TRACE(real ? "built-in service, no backend named" : "failed fetch");
    remote->fetchSucceeds = false;
    useRealService = real;
    OpenLog();
    Launch();
    ASSERT_TRUE(StepUntilGame(0.5f));
    EXPECT_LT(frame, 15);
    EXPECT_EQ(LogLines("no answer in"), 0);
    ASSERT_TRUE(RunUntil([&] { return Context().IsSceneStarted(); }, 1.0f));
    Logger::Close();
  }
}

// The built-in service as the game wires it: which address it asks, and when it asks none.
TEST_F(LoadingSceneTest, BuiltInServiceAsksOnlyTheBackendARunNamesAndKeepsWhatItGot) {
  useRealService = true;
  TempFolder data{"salvo-loading-data"};
  launchOptions.dataDir = data.path();
  std::vector<std::string> asked;
  std::string answer;
  launchOptions.fetcher = [&](const std::string& url, RemoteConfigService::FetchDone done) {
    asked.push_back(url);
    if (answer.empty())
      done(false, "connection refused");
    else
      done(true, answer);
  };
  auto play = [&] {
    Launch(/*keepStores=*/true);
    ASSERT_TRUE(StepUntilGame(0.5f));
    ASSERT_TRUE(RunUntil([&] { return Context().IsSceneStarted(); }, 1.0f));
  };
  stores = InMemoryPlayerStores();

  // The shipped settings name a placeholder: nothing is asked, the defaults hold.
  play();
  EXPECT_TRUE(asked.empty());
  const int shipped = game.remoteConfigs->RateModalLevel();

  // A backend named for the run is asked for this device, the id as one query value.
  deviceId = "dev ice&1";
  launchOptions.backend = "http://127.0.0.1:9/";
  answer = R"({"rate_modal_after_first_step": 8})";
  play();
  EXPECT_EQ(asked,
            std::vector<std::string>{"http://127.0.0.1:9/remote-config?device_id=dev%20ice%261"});
  EXPECT_EQ(game.remoteConfigs->RateModalLevel(), 8);
  EXPECT_TRUE(std::filesystem::exists(data.path() / RemoteConfigService::CACHE_FILE));

  // The next start cannot reach it: the values it gave last time.
  answer.clear();
  play();
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(game.remoteConfigs->RateModalLevel(), 8);

  // Settings that point at a backend of their own (a local override) name it too.
  launchOptions.backend.clear();
  SetSettings({{"_domain", "http://127.0.0.1:9/crm/"}});
  play();
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked.back(), "http://127.0.0.1:9/crm/remote-config?device_id=dev%20ice%261");

  // No address at all: the service cannot start; after the time limit, what it holds.
  SetSettings({{"_domain", ""}, {"_remoteConfigTimeLimit", 1}});
  std::filesystem::remove(data.path() / RemoteConfigService::CACHE_FILE);
  Launch(/*keepStores=*/true);
  for (int i = 0; i < static_cast<int>(0.9f / DT); ++i)
    Step();
  EXPECT_FALSE(GameOpen());
  ASSERT_TRUE(StepUntilGame(0.3f));
  ASSERT_TRUE(RunUntil([&] { return Context().IsSceneStarted(); }, 1.0f));
  EXPECT_EQ(asked.size(), 3u);
  EXPECT_EQ(game.remoteConfigs->RateModalLevel(), shipped);
  // The scenes hold the analytics writers of `data`: they go (and write their last lines)
  // before the folder does, or a late line would make the folder again.
  sdl.reset();
  engine.reset();
}

}  // namespace
}  // namespace salvo::testing
