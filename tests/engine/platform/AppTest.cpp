/*
 * Runs whole App instances without a window and checks how a run starts, advances and ends. Most
 * tests fill in RunOptions, pass App::Run a builder that creates the scene, and afterwards look at
 * the exit code and at what the scene's components or the engine recorded. Covered are frame and
 * time limits, device and address settings, screenshots, bad command lines, quitting from the
 * builder and waiting on HTTP requests. Components belong to the app's engine, so pointers taken
 * in a builder are read while that App is still alive.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/App.h"
#include "engine/render/Camera.h"

namespace {

namespace fs = std::filesystem;
using engine::App;
using engine::Engine;
using engine::RunOptions;

// The common starting point; each test adds its own limit, since a headless run has no window to
// close.
RunOptions Headless() {
  RunOptions o;
  o.headless = true;
  return o;
}

// The process id keeps test processes running side by side from writing to the same file.
fs::path TempPng(const std::string& name) {
  return fs::temp_directory_path() / ("salvo-app-" + std::to_string(::getpid()) + "-" + name);
}

// Counts frames and remembers the run time at the frame a screenshot is saved.
class FrameCounter : public engine::Component {
 public:
  void Update() override { ++frames; }
  int frames = 0;
};

TEST(App, HeadlessRunsStopAtTheirLimitWithFixedSteps) {
  RunOptions o = Headless();
  o.frames = 30;
  App app(o);
  FrameCounter* counter = nullptr;
  int code = app.Run([&](Engine& e, const RunOptions&) {
    counter = &e.CreateScene("s").CreateObject("c").AddComponent<FrameCounter>();
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(counter->frames, 30);
  // 30 frames make 0.5 s, so the default step is 1/60 s. The time is simulated and does not depend
  // on how fast the machine runs.
  EXPECT_NEAR(app.engine().time.UnscaledTime(), 0.5, 1e-6);

  // The limit can also be given in seconds: 2 s at 10 frames a second is 20 frames.
  RunOptions s = Headless();
  s.seconds = 2.0;
  s.fps = 10;
  App timed(s);
  timed.Run([&](Engine& e, const RunOptions&) {
    counter = &e.CreateScene("s").CreateObject("c").AddComponent<FrameCounter>();
  });
  EXPECT_EQ(counter->frames, 20);
}

TEST(App, AppliesDeviceAndLaunchAddressBeforeBuilding) {
  RunOptions o = Headless();
  o.frames = 1;
  o.device = "notch";
  o.url = "salvo://level?campaignid=42";
  App app(o);
  int width = 0;
  std::string url, model;
  app.Run([&](Engine& e, const RunOptions&) {
    // Read inside the builder on purpose: a game may lay out its scene from these values, so they
    // must already be set when it is called.
    width = e.screen.Width();
    url = e.application.AbsoluteURL();
    model = e.application.DeviceModel();
  });
  EXPECT_EQ(width, 1080);
  EXPECT_EQ(url, "salvo://level?campaignid=42");
  EXPECT_NE(model.find("notch"), std::string::npos);
}

// A device name and the pixel size its screenshot should have.
struct ShotCase {
  const char* device;  // empty: desktop
  int width, height;
};

class HeadlessScreenshot : public testing::TestWithParam<ShotCase> {};

TEST_P(HeadlessScreenshot, IsSavedAtTheRequestedTimeAndTheRunEnds) {
  const ShotCase& c = GetParam();
  fs::path path = TempPng(std::string(c.device) + ".png");
  RunOptions o = Headless();
  o.device = c.device;
  o.screenshotPath = path.string();
  o.screenshotAt = 0.5;
  App app(o);
  FrameCounter* counter = nullptr;
  int code = app.Run([&](Engine& e, const RunOptions&) {
    auto& s = e.CreateScene("s");
    // The scene gets a camera to render the picture through.
    s.CreateObject("cam").AddComponent<engine::Camera>();
    counter = &s.CreateObject("c").AddComponent<FrameCounter>();
  });
  EXPECT_EQ(code, 0);
  // At the default 60 frames a second, 0.5 s is 30 frames. No frame or time limit is set here, so
  // taking the screenshot is what ends the run.
  EXPECT_EQ(counter->frames, 30);  // the frame that reaches 0.5 s is the last
  // Loading the file again proves that it is a readable image, and its size shows that the
  // device's resolution was used.
  SDL_Surface* img = IMG_Load(path.c_str());
  ASSERT_NE(img, nullptr) << IMG_GetError();
  EXPECT_EQ(img->w, c.width);
  EXPECT_EQ(img->h, c.height);
  SDL_FreeSurface(img);
  fs::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadlessScreenshot,
                         testing::Values(ShotCase{"", 540, 960}, ShotCase{"phone", 1080, 1920},
                                         ShotCase{"notch", 1080, 2340},
                                         ShotCase{"tablet", 1536, 2048}));

TEST(App, AScreenshotThatNeverComesFailsTheRun) {
  RunOptions o = Headless();
  o.screenshotPath = TempPng("never.png").string();
  // The run ends at 1 s, well before the screenshot is due at 5 s. That must give an error message
  // and a failing exit code, so that a script does not take the run for a success.
  o.screenshotAt = 5.0;
  o.seconds = 1.0;
  App app(o);
  testing::internal::CaptureStderr();
  int code = app.Run([](Engine&, const RunOptions&) {});
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("not taken"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(o.screenshotPath));
}

TEST(App, BadOptionsGiveUsageAndExitCode2) {
  // The option that needs a value comes last, so there is nothing for it to take.
  std::vector<const char*> argv{"salvo", "--headless", "--screenshot"};
  testing::internal::CaptureStderr();
  bool built = false;
  int code = engine::RunApp(static_cast<int>(argv.size()), argv.data(),
                            [&](Engine&, const RunOptions&) { built = true; });
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 2);
  // The options are rejected before any game code runs.
  EXPECT_FALSE(built);
  EXPECT_NE(err.find("--screenshot needs a file name"), std::string::npos);
  // The usage text must be printed along with the specific error.
  EXPECT_NE(err.find("--at SECONDS"), std::string::npos);
}

}  // namespace

namespace {

TEST(App, ABuilderThatQuitsWithACodeEndsTheRunWithIt) {
  RunOptions o = Headless();
  // A limit far above the expected end, so that a quit which was ignored would show in the frame
  // count.
  o.frames = 100;
  App app(o);
  int code = app.Run([](Engine& engine, const RunOptions&) { engine.Quit(3); });
  EXPECT_EQ(code, 3);
  EXPECT_LE(app.engine().time.FrameCount(), 1);
}

}  // namespace

namespace {

// Never answers; counts the waits the run gives it.
class SilentHttpBackend final : public engine::HttpBackend {
 public:
  // The list belongs to the test and is only borrowed here, so that it can be read after the run.
  explicit SilentHttpBackend(std::vector<int>* waits) : waits_(waits) {}
  void Start(std::uint64_t, const engine::HttpRequest&, const engine::HttpLimits&) override {}
  void Cancel(std::uint64_t) override {}
  // Adds no responses, so a request that was sent stays in flight for the whole run.
  void Poll(std::vector<std::pair<std::uint64_t, engine::HttpResponse>>&) override {}
  void Wait(int timeoutMs) override { waits_->push_back(timeoutMs); }

 private:
  std::vector<int>* waits_;
};

TEST(App, HeadlessFramesGiveRequestsInFlightAMomentOfWallTime) {
  RunOptions o = Headless();
  o.frames = 10;
  App app(o);
  std::vector<int> waits;
  app.Run([&](Engine& e, const RunOptions&) {
    // The backend is replaced before Send, so the request goes to the silent one and nothing
    // reaches the network.
    e.http.SetBackend(std::make_unique<SilentHttpBackend>(&waits));
    e.http.Send(engine::HttpRequest::Get("http://127.0.0.1:9/"));
  });
  ASSERT_EQ(waits.size(), 10u) << "one short wait a frame while the request is out";
  for (int ms : waits)
    EXPECT_GT(ms, 0);
  // With at most 5 ms a frame, these ten frames spend no more than 50 ms waiting.
  for (int ms : waits)
    EXPECT_LE(ms, 5) << "a silent server must not stall the run";

  // Nothing in flight: nothing waits.
  waits.clear();
  // The same options and backend but no request, so any wait recorded here would be time wasted on
  // an idle run.
  App idle(o);
  idle.Run([&](Engine& e, const RunOptions&) {
    e.http.SetBackend(std::make_unique<SilentHttpBackend>(&waits));
  });
  EXPECT_TRUE(waits.empty());
}

}  // namespace
