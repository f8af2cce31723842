// The desktop's habits through SDL's own events on the real scene: Escape is back (a level
// pauses and resumes, a screen closes, the main screen quits), and closing the window in a
// level pauses the game as a phone would before it ends, keeping the progress.
#include <SDL.h>

#include "game/flow/GameSceneFixture.h"

namespace salvo::testing {
namespace {

class DesktopKeysTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    AddLevel({{5, 2, 100000}});
    AddLevel({{5, 2, 100000}});
  }
  // The key as the window delivers it, then one frame.
  void Escape() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    sdlQueue.push_back(e);
    e.type = SDL_KEYUP;
    sdlQueue.push_back(e);
    PumpFrame();
  }
  void OpenPauseAndGoHome() {
    Tap(ButtonOf(EView::GAME, "Pause Button"));
    Run(0.5f);
    Tap(ButtonOf(EView::PAUSE, "Home Button"));
    Run(0.5f);
  }
  void CloseWindow() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    sdlQueue.push_back(e);
    PumpFrame();
  }
};

TEST_F(DesktopKeysTest, EscapeInALevelPausesAndAgainResumes) {
  Start();
  PlayFromMain();
  Escape();
  Run(0.5f);
  ASSERT_TRUE(IsOpen(EView::PAUSE));
  EXPECT_FALSE(engine->QuitRequested());
  Escape();
  Run(0.5f);
  EXPECT_FALSE(IsOpen(EView::PAUSE));
  ASSERT_TRUE(IsOpen(EView::GAME));
  Shoot({2.0f, 3.0f});  // the level goes on
}

TEST_F(DesktopKeysTest, EscapeOnAScreenGoesBackAndOnTheMainScreenQuits) {
  Start();
  ASSERT_TRUE(IsOpen(EView::MAIN));
  for (const char* opener : {"Settings Button", "Levels Button"}) {
    SCOPED_TRACE(opener);
    Tap(ButtonOf(EView::MAIN, opener));
    Run(1.0f);
    const EView screen = std::string(opener) == "Settings Button" ? EView::SETTINGS : EView::LEVELS;
    ASSERT_TRUE(IsOpen(screen));
    Escape();
    Run(1.0f);
    EXPECT_FALSE(IsOpen(screen));
    EXPECT_TRUE(IsOpen(EView::MAIN));
    EXPECT_FALSE(engine->QuitRequested());
  }
  Escape();
  EXPECT_TRUE(engine->QuitRequested());
}

// The main screen's own way out, for a player who does not know the key: a click on QUIT ends
// the run, once it is back from a level as well. A device profile plays a phone, whose app has
// no such button.
TEST_F(DesktopKeysTest, TheMainScreensQuitButtonEndsTheRunOnTheDesktopOnly) {
  Start();
  ASSERT_TRUE(IsOpen(EView::MAIN));
  engine::Button* quit = ButtonOf(EView::MAIN, "Quit Button");
  ASSERT_NE(quit, nullptr);
  EXPECT_TRUE(quit->gameObject().ActiveInHierarchy());
  // A tap beside it does nothing.
  TapScreen(ScreenOf(quit) + engine::Vec2{0.0f, 80.0f});
  EXPECT_FALSE(engine->QuitRequested());
  PlayFromMain();
  EXPECT_FALSE(quit->gameObject().ActiveInHierarchy());
  OpenPauseAndGoHome();
  ASSERT_TRUE(IsOpen(EView::MAIN));
  Tap(quit);
  EXPECT_TRUE(engine->QuitRequested());
  EXPECT_EQ(engine->ExitCode(), 0);

  device = *engine::Screen::FindProfile("phone");
  Start();
  ASSERT_TRUE(IsOpen(EView::MAIN));
  quit = ButtonOf(EView::MAIN, "Quit Button");
  ASSERT_NE(quit, nullptr);
  EXPECT_FALSE(quit->gameObject().ActiveInHierarchy());
}

TEST_F(DesktopKeysTest, EscapeWhileTheLevelLoadsOrOnTheFailScreenDoesNothing) {
  SetSettings({{"_steps", 1}});
  Start();
  Tap(ButtonOf(EView::MAIN, "Play Button"));
  ASSERT_TRUE(IsOpen(EView::LOADING));
  Escape();
  WaitForAiming();
  EXPECT_FALSE(IsOpen(EView::PAUSE));
  ShootAndStop();
  ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::FAIL); }, 5.0f));
  Escape();
  Run(1.0f);
  EXPECT_TRUE(IsOpen(EView::FAIL));
  EXPECT_FALSE(engine->QuitRequested());
}

// Level 1 is won, level 2 is being played when the window closes: the game hears the pause,
// the run ends, and the next start is at level 2 past the first start.
TEST_F(DesktopKeysTest, ClosingTheWindowInALevelPausesAndKeepsTheProgress) {
  Start();
  Storage().SetCurrentLevel(2);
  Storage().SetIsFirstEntrance(false);
  PlayFromMain();
  ASSERT_EQ(Context().CurrentLevel(), 2);
  Shoot({2.0f, 3.0f});
  Drag({2.0f, 3.0f});  // a shot in flight
  int paused = 0;
  struct PauseCounter : engine::Component {
    int* count = nullptr;
    void OnApplicationPause(bool pause) override { *count += pause ? 1 : 0; }
  };
  game.scene->CreateObject("Pause Counter").AddComponent<PauseCounter>().count = &paused;
  Run(0.1f);
  CloseWindow();
  EXPECT_TRUE(engine->QuitRequested());
  EXPECT_EQ(paused, 1);
  CloseWindow();  // a second close (the window manager repeats itself) pauses nothing more
  EXPECT_EQ(paused, 1);

  Start(/*keepStores=*/true);
  EXPECT_EQ(Storage().CurrentLevel(), 2);
  EXPECT_FALSE(Storage().IsFirstEntrance());
}

}  // namespace
}  // namespace salvo::testing
