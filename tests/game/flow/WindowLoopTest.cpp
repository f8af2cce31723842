// The game in the window's own loop (App::RunWindow on SDL's dummy video driver, which CTest
// sets): the player's clicks, a minimise and the window's close come as SDL events put on SDL's
// queue, as the system puts them there, and the loop runs on a clock of the test's.
#include <SDL.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/App.h"
#include "game/flow/GameSceneFixture.h"
#include "screens/ToggleView.h"

namespace salvo::testing {
namespace {

class WindowLoopTest : public GameSceneFixture {
 protected:
  // One step of the player: `act` runs (it puts SDL events on the queue) in the first frame in
  // which `ready` holds, at least `frames` frames after the step before.
  struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
    int frames = 30;
  };
  class Driver : public engine::Component {
   public:
    void Update() override {
      ++frames;
      ++sinceStep;
      if (next < steps.size() && sinceStep >= steps[next].frames && steps[next].ready()) {
        steps[next].act();
        ++next;
        sinceStep = 0;
      }
    }
    std::vector<Step> steps;
    size_t next = 0;
    int frames = 0;
    int sinceStep = 0;
  };

  static constexpr int LIMIT = 1500;
  static constexpr engine::Vec2 SIZE{540.0f, 960.0f};

  void SetUp() override {
    SetSettings(nlohmann::json::object());
    AddLevel({{5, 3, 100000}});
    AddLevel({{5, 3, 100000}});
  }
  void TearDown() override { EndProcess(); }
  // The game built as main builds it, in the window loop, with the stores in `folder`.
  int RunGame(std::vector<Step> steps) {
    stores = OpenPlayerStores(folder.path());
    resources.settings = stores.settings.get();
    resources.credentials = stores.credentials.get();
    engine::RunOptions o;
    o.frames = LIMIT;
    o.windowWidth = static_cast<int>(SIZE.x);
    o.windowHeight = static_cast<int>(SIZE.y);
    app = std::make_unique<engine::App>(o);
    app->SetClock({[this] { return now; }, [this](double seconds) { now += seconds; }});
    return app->Run([&](engine::Engine& e, const engine::RunOptions&) {
      GameSceneBuilder::Options options;
      options.remoteService = remote;
      game = GameSceneBuilder::Build(e, resources, options);
      driver = &e.CreateScene("driver").CreateObject("driver").AddComponent<Driver>();
      driver->steps = std::move(steps);
    });
  }
  // The app, its scenes and the stores go, as when the process ends.
  void EndProcess() {
    app.reset();
    game = {};
    resources.settings = nullptr;
    resources.credentials = nullptr;
    stores = PlayerStores();
  }

  bool Started() const { return game.context->IsSceneStarted() && !IsOpen(EView::LOADING); }
  // A click as the window gets it: press and release at the button's centre, in window pixels.
  void PushClick(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    const engine::Screen& s = app->engine().screen;
    engine::Viewport v = engine::Viewport::Fit(
        SIZE, {static_cast<float>(s.Width()), static_cast<float>(s.Height())});
    engine::Vec2 at = v.ScreenToTarget(ScreenOf(button));
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.clicks = 1;
      e.button.x = static_cast<Sint32>(std::round(at.x));
      e.button.y = static_cast<Sint32>(std::round(at.y));
      SDL_PushEvent(&e);
    }
  }
  static void PushWindow(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  }
  static void PushClose() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  }
  engine::Button* MusicSwitch() const {
    engine::GameObject* row =
        FindChild(game.views->GetView<BaseView>(EView::SETTINGS)->gameObject(), "Music");
    ToggleView* toggle = row ? row->GetComponentInChildren<ToggleView>() : nullptr;
    return toggle ? toggle->Button() : nullptr;
  }

  TempFolder folder{"salvo-window-loop"};
  double now = 0.0;
  std::unique_ptr<engine::App> app;
  Driver* driver = nullptr;
};

TEST_F(WindowLoopTest, ClosingTheWindowEndsTheGameAndWhatThePlayerSetIsThereNextLaunch) {
  int code = RunGame({
      {[&] { return Started() && IsOpen(EView::MAIN); },
       [&] { PushClick(ButtonOf(EView::MAIN, "Settings Button")); }},
      {[&] { return IsOpen(EView::SETTINGS); }, [&] { PushClick(MusicSwitch()); }},
      {[&] { return Storage().Music() == 0; }, [&] { PushClose(); }, 1},
  });
  EXPECT_EQ(code, 0);
  ASSERT_EQ(driver->next, 3u) << "the player's steps did not all happen";
  // The close ended the loop within a frame, long before its limit.
  EXPECT_LT(driver->frames, LIMIT / 2);
  const int closedAt = driver->frames;
  EndProcess();

  int music = -1;
  code = RunGame({{[&] { return Started(); },
                   [&] {
                     music = Storage().Music();
                     PushClose();
                   }}});
  EXPECT_EQ(code, 0);
  EXPECT_EQ(music, 0) << "the music switch was lost with the close";
  EXPECT_LE(driver->frames, closedAt);
}

// Minimising the window on level 1 reaches the game's pause handling, which tells analytics;
// restoring it tells them the game is back.
TEST_F(WindowLoopTest, MinimisingLevelOneSendsOnPauseAndRestoringSendsOnFocus) {
  remote->longs[Remote::FIRST_START_VARIANT_KEY] = 0;  // level 1 starts at once
  int code = RunGame({
      {[&] { return Started() && IsOpen(EView::GAME) && Balls().CannonCanShoot(); },
       [&] { PushWindow(SDL_WINDOWEVENT_MINIMIZED); }},
      {[&] { return true; }, [&] { PushWindow(SDL_WINDOWEVENT_RESTORED); }, 5},
      {[&] { return true; }, [&] { PushClose(); }, 5},
  });
  EXPECT_EQ(code, 0);
  ASSERT_EQ(driver->next, 3u);
  std::vector<std::string> events = Events();
  auto pause = std::find(events.begin(), events.end(), "on_pause");
  ASSERT_NE(pause, events.end());
  auto focus = std::find(pause, events.end(), "on_focus");
  EXPECT_NE(focus, events.end());
  // One pause for the minimise; the close at the end pauses again, as a phone's end would.
  EXPECT_EQ(std::count(events.begin(), focus, "on_pause"), 1);
}

}  // namespace
}  // namespace salvo::testing
