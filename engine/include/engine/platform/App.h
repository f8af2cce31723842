#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/platform/RunOptions.h"
#include "engine/render/FontSettings.h"

namespace engine {

// Runs the engine: in an SDL window driven by the wall clock, or headless with fixed steps of
// 1 / fps seconds. Applies the device profile, the launch address and the screenshot request,
// then calls the game's builder to make its scenes.
class App {
 public:
  using Builder = std::function<void(Engine& engine, const RunOptions& options)>;

  explicit App(RunOptions options, FontSettings fonts = {});
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  Engine& engine() { return *engine_; }
  // What the run plays on, for a log: SDL's video and audio drivers once the window is open
  // ("headless" and "none" without one; "none" before the window or without sound).
  std::string VideoDriver() const;
  std::string AudioDriver() const;
  const RunOptions& Options() const { return options_; }

  // The window loop's wall clock: seconds since some start, and a wait of so many seconds.
  // SDL's unless a test gives its own, to run the loop bounded and see its pacing.
  struct Clock {
    std::function<double()> now;
    std::function<void(double seconds)> wait;
  };
  void SetClock(Clock clock) { clock_ = std::move(clock); }

  // Returns the process exit code: 0, or 1 when the window could not be opened, the
  // screenshot could not be saved, or an exception escaped the builder or the frame loop (told
  // in one line: "salvo: cannot start: ..." or "salvo: stopped: ...").
  int Run(const Builder& build);

 private:
  int RunHeadless(const Builder& build);
  int RunWindow(const Builder& build);
  // Asks for the screenshot once the run time after the coming frame reaches --at.
  void ScreenshotDue(double timeAfterFrame);
  // The exit code, after saying why a wanted screenshot did not come.
  int Finish();
  bool LimitReached(long long frames) const;
  // Without a device profile the screen is the design-aspect letterbox of the window.
  void FitDesktopScreen(Vec2 windowSize);

  RunOptions options_;
  FontSettings fonts_;
  std::unique_ptr<Engine> engine_;
  bool screenshotRequested_ = false;
  bool screenshotFailed_ = false;
  Clock clock_;
  bool built_ = false;  // the builder returned: a later failure stops a running game
};

// Parses argv, runs and returns the exit code; bad options print a message and the usage.
int RunApp(int argc, const char* const* argv, const App::Builder& build);

}  // namespace engine
