#include "engine/Engine.h"

#include "engine/render/NullBackend.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Physics2DRaycaster.h"

namespace engine {

Engine::Engine() : routines(*this), input(*this), graphics(*this), sceneManager(*this) {
  // The glue every game wants: the canvases drawn over the world in the screen's letterbox,
  // pointers (Screen pixels) routed over the whole screen, and presses that miss the UI going
  // to the collider under them through the main camera.
  graphics.AddOverlay(
      [this](Painter& painter, const Viewport& viewport) {
        // A headless frame keeps no pixels: the UI is only walked when a screenshot is drawn.
        if (dynamic_cast<NullBackend*>(&graphics.Backend()) && !graphics.ScreenshotPending())
          return;
        DrawCanvases(*this, painter, viewport.rect);
      },
      kCanvasOverlayOrder);
  input.Events().SetViewportSource([this] {
    return Rect{0.0f, 0.0f, static_cast<float>(screen.Width()),
                static_cast<float>(screen.Height())};
  });
  input.Events().SetWorldPicker(Physics2DRaycaster(*this));
}

Engine::~Engine() {
  sceneManager.CancelLoads();
  scenes_.clear();
}

Scene& Engine::CreateScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(*this, std::move(name)));
  return *scenes_.back();
}

void Engine::UnloadScene(Scene& scene) {
  for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
    if (it->get() == &scene) {
      std::unique_ptr<Scene> doomed = std::move(*it);
      scenes_.erase(it);
      doomed.reset();
      return;
    }
  }
}

Scene& Engine::AdoptScene(std::unique_ptr<Scene> scene) {
  scenes_.push_back(std::move(scene));
  return *scenes_.back();
}

Scene* Engine::FindScene(const std::string& name) const {
  for (const auto& s : scenes_)
    if (s->Name() == name) return s.get();
  return nullptr;
}

void Engine::Frame(float unscaledDelta) {
  int steps = time.BeginFrame(unscaledDelta);
  audio.Advance(time.UnscaledDeltaTime());
  ForScenes([](Scene& s) { s.RunStarts(); });
  for (int i = 0; i < steps; ++i) {
    time.BeginFixedStep();
    ForScenes([](Scene& s) { s.RunFixedUpdate(); });
    physics.Step(Time::kFixedDeltaTime);
    time.EndFixedStep();
  }
  input.Dispatch();
  // A later launch came with a link or a message: the app is opened with it and comes back
  // to the front, as a phone resumes an app for a new intent.
  if (launches.Listening()) {
    for (LaunchRequest& request : launches.Poll()) {
      application.Open(std::move(request));
      Pause(false);
    }
  }
  ForScenes([](Scene& s) { s.RunStarts(); });
  ForScenes([](Scene& s) { s.RunUpdate(); });
  http.Poll();
  routines.ResumeFrame();
  tweens.Update(time.DeltaTime(), time.UnscaledDeltaTime());
  ForScenes([](Scene& s) { s.RunLateUpdate(); });
  // A headless frame keeps no pixels: it is drawn only when a screenshot is due.
  if (!dynamic_cast<NullBackend*>(&graphics.Backend()) || graphics.ScreenshotPending())
    graphics.Render();
  routines.ResumeEndOfFrame();
  ForScenes([](Scene& s) { s.ProcessDestroys(); });
  sceneManager.Advance();
}

void Engine::Advance(double seconds, float frameDelta) {
  if (!(frameDelta > 0.0f)) return;
  // Count frames up front so float rounding cannot add or drop one.
  long long frames = static_cast<long long>(seconds / frameDelta + 0.5);
  for (long long i = 0; i < frames && !quitRequested_; ++i)
    Frame(frameDelta);
}

void Engine::Pause(bool paused) {
  ForScenes([paused](Scene& s) { s.RunApplicationPause(paused); });
}

void Engine::Focus(bool focused) {
  ForScenes([focused](Scene& s) { s.RunApplicationFocus(focused); });
}

}  // namespace engine
