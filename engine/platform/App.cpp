#include "engine/platform/App.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Diagnostics.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/SdlInput.h"
#include "engine/render/NullBackend.h"
#include "engine/render/WindowBackend.h"

namespace engine {

namespace {

// The width serves only as a fallback ratio, 720 / 1280 = 0.5625, for a window that has no size.
// The height is the fixed side of the design area, whose width follows the window's aspect.
constexpr float kDesignWidth = 720.0f;
constexpr float kDesignHeight = 1280.0f;
// Without a device the window is a screen of its own shape, from a tall phone's 9:19.5 to a
// tablet's 3:4, so a game that fits those fits the window as it is resized; past them it is
// letterboxed.
constexpr float kTallestAspect = 9.0f / 19.5f;
constexpr float kWidestAspect = 3.0f / 4.0f;

// The window (or headless frame) size for a device: its aspect at the given height.
Vec2 FrameSizeFor(const Screen& screen, int width, int height) {
  // With a profile the width argument is ignored: a 1170x2532 device at height 844 gives 1170 *
  // 844 / 2532 = 390. The floor of 1 keeps a very narrow result from rounding to zero.
  if (const DeviceProfile* p = screen.Profile()) {
    float w = std::round(static_cast<float>(p->width) * static_cast<float>(height) /
                         static_cast<float>(p->height));
    return {std::max(w, 1.0f), static_cast<float>(height)};
  }
  return {static_cast<float>(width), static_cast<float>(height)};
}

// Sends stderr to /dev/null while it lives.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// Sleeps until the performance counter reaches `deadline`. SDL_Delay wakes a millisecond or
// more late, so it sleeps only to 1.5 ms short of the deadline and the rest is a yielding wait.
void SleepUntil(Uint64 deadline, Uint64 frequency) {
  for (;;) {
    Uint64 now = SDL_GetPerformanceCounter();
    if (now >= deadline) return;
    double left = static_cast<double>(deadline - now) / static_cast<double>(frequency);
    if (left > 0.002)
      SDL_Delay(static_cast<Uint32>((left - 0.0015) * 1000.0));
    else
      std::this_thread::yield();
  }
}

// The display's refresh rate, 60 when it does not say.
int DisplayRate(SDL_Window* window) {
  SDL_DisplayMode mode{};
  int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  if (SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 && mode.refresh_rate >= 30)
    return mode.refresh_rate;
  return 60;
}

// SALVO_FRAME_TIMES=FILE: the window writes each frame's time from one frame start to the
// next, in milliseconds, one a line, when the run ends (for measuring; nothing is written
// while running).
class FrameTimeLog {
 public:
  FrameTimeLog() {
    if (const char* path = std::getenv("SALVO_FRAME_TIMES"); path && *path) {
      path_ = path;
      times_.reserve(1 << 16);
    }
  }
  ~FrameTimeLog() {
    if (path_.empty()) return;
    if (std::FILE* f = std::fopen(path_.c_str(), "w")) {
      for (float t : times_)
        std::fprintf(f, "%.3f\n", t);
      std::fclose(f);
    }
  }
  void Add(double seconds) {
    if (!path_.empty() && times_.size() < times_.capacity())
      times_.push_back(static_cast<float>(seconds * 1000.0));
  }

 private:
  std::string path_;
  std::vector<float> times_;
};

}  // namespace

App::App(RunOptions options, FontSettings fonts)
    : options_(std::move(options)), fonts_(std::move(fonts)), engine_(std::make_unique<Engine>()) {
  Screen& screen = engine_->screen;
  // The profile has to be chosen before the next line, which reads the model from it.
  if (!options_.device.empty()) screen.UseProfile(options_.device);
  if (const DeviceProfile* p = screen.Profile()) engine_->application.SetDeviceModel(p->model);
  engine_->application.SetAbsoluteURL(options_.url);
  engine_->graphics.SetFonts(fonts_);
}

App::~App() = default;

std::string App::VideoDriver() const {
  if (options_.headless) return "headless";
  const char* name = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
  return name ? name : "none";
}

std::string App::AudioDriver() const {
  const char* name = SDL_WasInit(SDL_INIT_AUDIO) ? SDL_GetCurrentAudioDriver() : nullptr;
  return name ? name : "none";
}

int App::Run(const Builder& build) {
  // Callbacks have their own guard; what escapes building the scenes or the frame loop itself
  // (an allocation that failed, say) ends the run with one clear line, never an abort.
  try {
    return options_.headless ? RunHeadless(build) : RunWindow(build);
  } catch (const std::exception& e) {
    Diagnostics::Warn(std::string("salvo: ") + (built_ ? "stopped" : "cannot start") + ": " +
                      e.what());
  } catch (...) {
    Diagnostics::Warn(std::string("salvo: ") + (built_ ? "stopped" : "cannot start") +
                      ": an exception that is not a std::exception");
  }
  return 1;
}

// Called before a frame with the time that frame will end on, so the request is already in place
// when the frame is drawn. At 50 fps with --at 0.5 the 25th frame is the one asked for. The 1e-9
// forgives rounding in the summed time, and screenshotRequested_ limits a run to one request.
void App::ScreenshotDue(double timeAfterFrame) {
  if (options_.screenshotPath.empty() || screenshotRequested_) return;
  if (timeAfterFrame + 1e-9 < options_.screenshotAt) return;
  screenshotRequested_ = true;
  std::string path = options_.screenshotPath;
  engine_->graphics.RequestScreenshot(path, [this, path](bool ok, const std::string& error) {
    if (ok) {
      std::printf("screenshot saved: %s\n", path.c_str());
    } else {
      screenshotFailed_ = true;
      Diagnostics::Warn("screenshot " + path + " failed: " + error);
    }
  });
}

int App::Finish() {
  // The engine's own non-zero code wins over screenshot trouble. A picture still pending when the
  // loop ends counts as not taken.
  if (engine_->ExitCode() != 0) return engine_->ExitCode();
  if (!options_.screenshotPath.empty() &&
      (!screenshotRequested_ || engine_->graphics.ScreenshotPending())) {
    char when[96];
    std::snprintf(when, sizeof when, "the run ended at %.3f s, before --at %.3f",
                  engine_->time.UnscaledTime(), options_.screenshotAt);
    Diagnostics::Warn("screenshot " + options_.screenshotPath + " not taken: " + when);
    return 1;
  }
  return screenshotFailed_ ? 1 : 0;
}

// A negative limit means none, while 0 stops the loop before its first frame. When both limits are
// set, the first one reached ends the run.
bool App::LimitReached(long long frames) const {
  if (options_.frames >= 0 && frames >= options_.frames) return true;
  if (options_.seconds >= 0.0 && engine_->time.UnscaledTime() + 1e-9 >= options_.seconds)
    return true;
  return false;
}

namespace {
// Wall-clock milliseconds a headless frame waits at most for requests in flight.
constexpr int kHeadlessNetworkWaitMs = 2;
}  // namespace

int App::RunHeadless(const Builder& build) {
  Engine& engine = *engine_;
  // Without a window a device draws at its own resolution, so its screenshot is what that
  // device's own screenshot would be; the desktop draws at the window size.
  const DeviceProfile* device = engine.screen.Profile();
  Vec2 size = device ? Vec2{static_cast<float>(device->width), static_cast<float>(device->height)}
                     : FrameSizeFor(engine.screen, options_.windowWidth, options_.windowHeight);
  if (!engine.screen.Profile())
    engine.screen.SetDesktop(static_cast<int>(size.x), static_cast<int>(size.y), 96.0f);
  engine.graphics.SetBackend(std::make_unique<NullBackend>(size));
  build(engine, options_);
  built_ = true;

  const float dt = 1.0f / static_cast<float>(options_.fps);
  bool unlimited = options_.frames < 0 && options_.seconds < 0.0;
  long long frames = 0;
  while (!engine.QuitRequested() && !LimitReached(frames)) {
    ScreenshotDue(engine.time.UnscaledTime() + dt);
    engine.Frame(dt);
    ++frames;
    // The clock here runs as fast as the frames, the network at its own pace: a request in
    // flight gets a moment of each frame, so a loopback answer comes within a few frames, as
    // in a window, and not after seconds of game time went by in an instant.
    if (engine.http.InFlight() > 0) engine.http.Wait(kHeadlessNetworkWaitMs);
    // A screenshot run with no other limit ends once the picture is taken.
    if (unlimited && screenshotRequested_ && !engine.graphics.ScreenshotPending()) break;
  }
  return Finish();
}

void App::FitDesktopScreen(Vec2 windowSize) {
  Screen& screen = engine_->screen;
  // A device profile fixes the screen, so resizing the window leaves it alone.
  if (screen.Profile()) return;
  // The size check also keeps a zero height out of the division.
  float aspect = windowSize.x > 0.0f && windowSize.y > 0.0f ? windowSize.x / windowSize.y
                                                            : kDesignWidth / kDesignHeight;
  aspect = std::clamp(aspect, kTallestAspect, kWidestAspect);
  // A 1600x900 window has aspect 1.78, clamped to 0.75, so the design area is 960x1280 and its
  // letterbox in the window is 675x900.
  Viewport v = Viewport::Fit(windowSize, {aspect * kDesignHeight, kDesignHeight});
  float dpi = 96.0f;
  float hdpi = 0, vdpi = 0;
  // The 96 dpi default stays when SDL has no answer or reports zero.
  if (SDL_GetDisplayDPI(0, nullptr, &hdpi, &vdpi) == 0 && vdpi > 0.0f) dpi = vdpi;
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0) screen.SetDisplayResolution(mode.w, mode.h);
  screen.SetDesktop(std::max(1, static_cast<int>(std::lround(v.rect.width))),
                    std::max(1, static_cast<int>(std::lround(v.rect.height))), dpi);
}

int App::RunWindow(const Builder& build) {
  Engine& engine = *engine_;
  Vec2 size = FrameSizeFor(engine.screen, options_.windowWidth, options_.windowHeight);
  auto owned = std::make_unique<WindowBackend>("Salvo", static_cast<int>(size.x),
                                               static_cast<int>(size.y), fonts_);
  if (!owned->Ok()) {
    Diagnostics::Warn("salvo: " + owned->Error() + " (try --headless)");
    return 1;
  }
  WindowBackend* window = owned.get();
  engine.graphics.SetBackend(std::move(owned));
  engine.clipboard.UseSdl();
  // On the wall clock a video frame that is late is dropped, never waited for.
  engine.video.SetWaitsForDueFrames(false);
  FitDesktopScreen(window->WindowSize());
  // Sound through SDL_mixer; with no device the game goes on silent.
  std::string audioError;
  std::unique_ptr<AudioBackend> mixer;
  {
    // Without a sound card ALSA writes its own raw lines to stderr while SDL probes it; the
    // game says it in one line below instead.
    QuietStderr quiet;
    mixer = MixerAudioBackend::Open(audioError);
  }
  if (mixer)
    engine.audio.SetBackend(std::move(mixer));
  else
    Diagnostics::Warn("salvo: " + audioError + "; playing without sound");
  Haptics::Open();
  build(engine, options_);
  built_ = true;

  bool awake = false;
  long long frames = 0;
  if (!clock_.now) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    clock_.now = [frequency] {
      return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
    };
  }
  if (!clock_.wait) {
    clock_.wait = [](double seconds) {
      const Uint64 frequency = SDL_GetPerformanceFrequency();
      SleepUntil(SDL_GetPerformanceCounter() +
                     static_cast<Uint64>(std::max(seconds, 0.0) * static_cast<double>(frequency)),
                 frequency);
    };
  }
  double last = clock_.now();
  // Frames come at the display's rate unless --fps caps them: with vsync the present waits
  // for the display; without it (or when the display is faster than the cap) the loop sleeps
  // to each frame's deadline. Deadlines follow one another, so sleeps do not add up to drift.
  const int rate = options_.fpsGiven ? options_.fps : DisplayRate(window->Window());
  const double frameBudget = 1.0 / std::max(rate, 1);
  double deadline = last + frameBudget;
  FrameTimeLog frameTimes;

  SdlInput input(engine);
  int opened = engine.application.OpenCount();
  // SDL collects keyboard text from the start; only an input field being edited wants it.
  input.SyncTextInput();

  while (!engine.QuitRequested() && !LimitReached(frames)) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      // The input takes every event, the window's close and minimising included.
      if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        FitDesktopScreen(window->WindowSize());
      input.Handle(ev, window->WindowSize());
    }
    input.SyncTextInput();
    if (engine.screen.KeepAwake() != awake) {
      awake = engine.screen.KeepAwake();
      if (awake)
        SDL_DisableScreenSaver();
      else
        SDL_EnableScreenSaver();
    }

    // The only place that reads the wall clock.
    double now = clock_.now();
    double elapsed = now - last;
    last = now;
    if (frames > 0) frameTimes.Add(elapsed);
    ScreenshotDue(engine.time.UnscaledTime() +
                  std::min(elapsed, static_cast<double>(Time::kMaximumDeltaTime)));
    engine.Frame(static_cast<float>(elapsed));
    ++frames;
    // Opened again by a later launch (a link): the window comes to the front, as the app would.
    if (engine.application.OpenCount() != opened) {
      opened = engine.application.OpenCount();
      SDL_RaiseWindow(window->Window());
    }

    if (input.Minimised()) {
      clock_.wait(0.05);
      deadline = clock_.now() + frameBudget;
      continue;
    }
    const double after = clock_.now();
    if (after >= deadline + frameBudget) {
      deadline = after + frameBudget;  // a frame that ran long: start counting again from here
    } else {
      if (after < deadline) clock_.wait(deadline - after);
      deadline += frameBudget;
    }
  }
  if (awake) SDL_EnableScreenSaver();
  int code = Finish();
  // Sources keep only channel numbers, so the mixer can close before the scenes go.
  engine.audio.SetBackend(nullptr);
  Haptics::Close();
  return code;
}

int RunApp(int argc, const char* const* argv, const App::Builder& build) {
  Result<RunOptions> options = RunOptions::Parse(argc, argv);
  if (!options.Ok()) {
    std::string usage = RunOptions::Usage();
    if (!usage.empty() && usage.back() == '\n') usage.pop_back();
    Diagnostics::Warn("salvo: " + options.Error().ToString() + "\n" + usage);
    return 2;
  }
  if (options->help) {
    std::printf("%s", RunOptions::Usage());
    return 0;
  }
  App app(std::move(*options));
  return app.Run(build);
}

}  // namespace engine
