// App's window loop: SDL's dummy video driver (CTest sets SDL_VIDEODRIVER=dummy), events put
// on SDL's queue with SDL_PushEvent from inside the frames, as the system would, and a clock of
// the test's, so the loop runs a known number of frames and its waits can be read.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

#include "engine/platform/App.h"

namespace {

using engine::App;
using engine::Engine;
using engine::RunOptions;

// Time passes only when the loop waits or a frame says it took some.
struct TestClock {
  double now = 100.0;
  std::vector<double> waits;
  App::Clock Get() {
    return {[this] { return now; },
            [this](double seconds) {
              waits.push_back(seconds);
              now += seconds;
            }};
  }
};

// What the loop gives a scene, frame by frame. `atFrame[n]` runs in the n-th frame's Update.
class Probe : public engine::Component {
 public:
  void Update() override {
    ++frames;
    deltas.push_back(engine().time.UnscaledDeltaTime());
    if (clock) clock->now += cost;
    if (auto it = atFrame.find(frames); it != atFrame.end()) it->second();
  }
  void OnApplicationPause(bool paused) override { pauses.emplace_back(frames, paused); }

  int frames = 0;
  std::vector<float> deltas;
  std::vector<std::pair<int, bool>> pauses;  // (frame, paused)
  std::map<int, std::function<void()>> atFrame;
  TestClock* clock = nullptr;
  double cost = 0.0;  // seconds each frame takes
};

class AppWindowTest : public ::testing::Test {
 protected:
  // Runs the window loop for at most `limit` frames with a probe the test has set up.
  int Run(int limit, const std::function<void(Engine&, Probe&)>& setUp = nullptr) {
    RunOptions o;
    o.frames = limit;
    o.windowWidth = 540;
    o.windowHeight = 960;
    o.fps = 50;
    o.fpsGiven = true;
    app = std::make_unique<App>(o);
    app->SetClock(clock.Get());
    return app->Run([&](Engine& e, const RunOptions&) {
      probe = &e.CreateScene("s").CreateObject("probe").AddComponent<Probe>();
      probe->clock = &clock;
      if (setUp) setUp(e, *probe);
    });
  }
  // The app's window, asked of SDL rather than of the backend: the newest one (ids count up).
  static SDL_Window* WindowOf(Engine&) {
    SDL_Window* newest = nullptr;
    for (Uint32 id = 1; id < 4096; ++id)
      if (SDL_Window* window = SDL_GetWindowFromID(id)) newest = window;
    return newest;
  }
  static void PushWindowEvent(Engine& e, Uint8 event) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = event;
    ev.window.windowID = SDL_GetWindowID(WindowOf(e));
    SDL_PushEvent(&ev);
  }

  TestClock clock;
  std::unique_ptr<App> app;
  Probe* probe = nullptr;
};

TEST_F(AppWindowTest, TheCloseEventEndsTheRunAtOnceWithExitCodeZero) {
  int code = Run(500, [](Engine&, Probe& p) {
    p.atFrame[3] = [] {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    };
  });
  EXPECT_EQ(code, 0);
  // The close is read before the fourth frame; that frame still runs, no later one.
  EXPECT_EQ(probe->frames, 4);
  EXPECT_TRUE(app->engine().QuitRequested());
}

TEST_F(AppWindowTest, FramesArePacedToTheFrameRateAndASlowFrameIsNotWaitedFor) {
  // 50 frames a second: a frame of 5 ms waits 15 ms, so each frame sees 20 ms.
  Run(5, [](Engine&, Probe& p) { p.cost = 0.005; });
  ASSERT_EQ(clock.waits.size(), 5u);
  for (double w : clock.waits)
    EXPECT_NEAR(w, 0.015, 1e-9);
  ASSERT_EQ(probe->deltas.size(), 5u);
  for (size_t i = 1; i < probe->deltas.size(); ++i)
    EXPECT_NEAR(probe->deltas[i], 0.020f, 1e-5f) << "frame " << i + 1;

  // A frame of 30 ms is over its budget: no wait, and the next frame sees the 30 ms.
  clock.waits.clear();
  Run(4, [](Engine&, Probe& p) { p.cost = 0.030; });
  EXPECT_TRUE(clock.waits.empty());
  for (size_t i = 1; i < probe->deltas.size(); ++i)
    EXPECT_NEAR(probe->deltas[i], 0.030f, 1e-5f) << "frame " << i + 1;
}

TEST_F(AppWindowTest, MinimisingPausesTheScenesAndRestoringResumesThem) {
  Run(12, [](Engine& e, Probe& p) {
    p.atFrame[2] = [&e] { PushWindowEvent(e, SDL_WINDOWEVENT_MINIMIZED); };
    // A second minimise while minimised is no second pause.
    p.atFrame[4] = [&e] { PushWindowEvent(e, SDL_WINDOWEVENT_MINIMIZED); };
    p.atFrame[6] = [&e] { PushWindowEvent(e, SDL_WINDOWEVENT_RESTORED); };
    // Shown again without having been minimised: nothing to resume.
    p.atFrame[8] = [&e] { PushWindowEvent(e, SDL_WINDOWEVENT_SHOWN); };
  });
  EXPECT_EQ(probe->pauses, (std::vector<std::pair<int, bool>>{{2, true}, {6, false}}));
  // While minimised the loop idles: 50 ms between frames (frames 3 to 6), then the budget.
  ASSERT_EQ(clock.waits.size(), 12u);
  for (size_t i = 0; i < clock.waits.size(); ++i) {
    const bool minimised = i >= 2 && i <= 5;
    EXPECT_NEAR(clock.waits[i], minimised ? 0.05 : 0.02, 1e-9) << "after frame " << i + 1;
  }
}

// The window's new size, and the screen the game is given in it: the window's own shape from
// a tall phone's 9:19.5 to a tablet's 3:4, letterboxed past them.
struct ResizeCase {
  int width, height;
  int screenWidth, screenHeight;
};

void PrintTo(const ResizeCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height;
}

class AppWindowResize : public AppWindowTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(AppWindowResize, RefitsTheScreenToTheWindow) {
  const ResizeCase& c = GetParam();
  std::pair<int, int> before{}, after{};
  Run(6, [&](Engine& e, Probe& p) {
    p.atFrame[2] = [&] {
      before = {e.screen.Width(), e.screen.Height()};
      SDL_SetWindowSize(WindowOf(e), c.width, c.height);
    };
    p.atFrame[4] = [&] { after = {e.screen.Width(), e.screen.Height()}; };
  });
  EXPECT_EQ(before, std::make_pair(540, 960));
  EXPECT_EQ(after, std::make_pair(c.screenWidth, c.screenHeight));
}

INSTANTIATE_TEST_SUITE_P(Sizes, AppWindowResize,
                         ::testing::Values(
                             // Its own shape, between the two limits.
                             ResizeCase{600, 960, 600, 960},
                             // Wider than a tablet: 3:4 at the window's height.
                             ResizeCase{800, 960, 720, 960},
                             // Taller than a tall phone: 9:19.5 at the window's width.
                             ResizeCase{400, 1000, 400, 867}),
                         [](const ::testing::TestParamInfo<ResizeCase>& p) {
                           return std::to_string(p.param.width) + "x" +
                                  std::to_string(p.param.height);
                         });

}  // namespace
