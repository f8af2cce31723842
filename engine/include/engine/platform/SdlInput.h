#pragma once

#include <vector>

#include "engine/core/Math.h"

union SDL_Event;

namespace engine {

class Engine;

// Turns SDL's input events into the engine's: the left mouse button and touches (pointer id
// finger + 1) as pointers in Screen pixels, the wheel as scroll steps, typed text and the
// editing keys for input fields (and Escape, which the game reads as back). Losing the
// window's focus ends every press without a click, and the focus coming and going is passed on
// to the engine (Engine::Focus). A minimised window pauses the game (Engine::Pause) until it
// is restored; closing the window pauses it as a phone would before it ends the app, then
// quits (Engine::Quit).
class SdlInput {
 public:
  explicit SdlInput(Engine& engine) : engine_(engine) {}
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // `windowSize`: the window in the coordinates of SDL's mouse events.
  void Handle(const SDL_Event& event, Vec2 windowSize);
  // Once a frame: keyboard text is collected only while an input field is being edited, so
  // typing elsewhere opens no on-screen keyboard or composition window.
  void SyncTextInput();

  // Window coordinates to Screen pixels (the screen is letterboxed in the window).
  Vec2 ToScreen(Vec2 window, Vec2 windowSize) const;

  // The window is minimised: the game is paused and needs no frames at full rate.
  bool Minimised() const { return minimised_; }

 private:
  void Cancel();

  Engine& engine_;
  bool mouseDown_ = false;
  bool minimised_ = false;
  Vec2 mouse_;                // last known pointer position, window coordinates
  std::vector<int> fingers_;  // pointer ids of the touches that are down
  int textInput_ = -1;        // -1: unknown (SDL turns it on by itself), 0 off, 1 on
};

}  // namespace engine
