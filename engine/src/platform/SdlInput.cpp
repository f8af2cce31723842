/*
 * Turns SDL events into the engine's pointer, scroll, text and key input, and window changes into
 * focus, pause and quit calls. Handle takes one event at a time and records which presses are
 * open: mouseDown_ for the left button, fingers_ for touches. Cancel uses that record to end them
 * when the window loses focus, is minimised or the run quits. SyncTextInput stands apart and makes
 * SDL's text input follow what the engine wants.
 */
#include "engine/platform/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <limits>

#include "engine/Engine.h"
#include "engine/render/Viewport.h"

namespace engine {

namespace {

void Push(Engine& engine, PointerEvent::Type type, int id, Vec2 at) {
  PointerEvent e;
  e.type = type;
  e.pointerId = id;
  e.position = at;
  engine.input.Push(e);
}

}  // namespace

Vec2 SdlInput::ToScreen(Vec2 window, Vec2 windowSize) const {
  const Screen& s = engine_.screen;
  // Fitted anew for each event, so a resized window or a changed profile counts from the next
  // event on.
  Viewport v =
      Viewport::Fit(windowSize, {static_cast<float>(s.Width()), static_cast<float>(s.Height())});
  return v.TargetToScreen(window);
}

void SdlInput::Handle(const SDL_Event& ev, Vec2 windowSize) {
  switch (ev.type) {
    case SDL_WINDOWEVENT:
      // The release may go to another window or never come, so open presses are ended here instead
      // of staying held.
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
          ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
        Cancel();
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine_.Focus(false);
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine_.Focus(true);
      // minimised_ pairs the calls: one Pause(true) on the way down and one Pause(false) on the
      // way back, even if both RESTORED and SHOWN arrive.
      if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
        minimised_ = true;
        engine_.Pause(true);
      }
      if ((ev.window.event == SDL_WINDOWEVENT_RESTORED ||
           ev.window.event == SDL_WINDOWEVENT_SHOWN) &&
          minimised_) {
        minimised_ = false;
        engine_.Pause(false);
      }
      break;
    case SDL_QUIT:
      // What a phone does before its app is ended: the game hears the pause (and keeps what it
      // keeps then), and the run ends after this frame.
      Cancel();
      // A minimised game has already heard its pause. Setting the flag afterwards keeps a second
      // quit event from pausing again.
      if (!minimised_) engine_.Pause(true);
      minimised_ = true;
      engine_.Quit();
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also report touches as mouse events under this id. The finger cases handle
      // touches, so without this test one tap would press twice.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
      mouse_ = {static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)};
      mouseDown_ = true;
      Push(engine_, PointerEvent::Type::Down, 0, ToScreen(mouse_, windowSize));
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
      // Kept even with no button down, because the wheel case scrolls at this position. Moves are
      // pushed only during a press.
      mouse_ = {static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)};
      if (mouseDown_) Push(engine_, PointerEvent::Type::Move, 0, ToScreen(mouse_, windowSize));
      break;
    case SDL_MOUSEBUTTONUP:
      // A release without a recorded press is dropped, for example when Cancel has already ended
      // it.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT ||
          !mouseDown_)
        break;
      mouse_ = {static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)};
      mouseDown_ = false;
      Push(engine_, PointerEvent::Type::Up, 0, ToScreen(mouse_, windowSize));
      break;
    case SDL_MOUSEWHEEL: {
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
      // A flipped wheel reports its steps with the opposite sign; this undoes it, so a y of -1
      // becomes 1.
      float sign = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      Vec2 steps{sign * static_cast<float>(ev.wheel.x), sign * static_cast<float>(ev.wheel.y)};
      if (steps != Vec2{}) engine_.input.PushScroll(ToScreen(mouse_, windowSize), steps, 0);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Ids from 1 up, so a finger is never taken for the mouse.
      int id = static_cast<int>(ev.tfinger.fingerId & 0x3fffffff) + 1;
      bool down = std::find(fingers_.begin(), fingers_.end(), id) != fingers_.end();
      PointerEvent::Type type = PointerEvent::Type::Move;
      if (ev.type == SDL_FINGERDOWN) {
        type = PointerEvent::Type::Down;
        // A repeated down adds no second entry, so Cancel sends one event per finger.
        if (!down) fingers_.push_back(id);
      } else if (ev.type == SDL_FINGERUP) {
        type = PointerEvent::Type::Up;
        std::erase(fingers_, id);
      }
      // Touch positions are fractions of the window.
      Vec2 at{ev.tfinger.x * windowSize.x, ev.tfinger.y * windowSize.y};
      Push(engine_, type, id, ToScreen(at, windowSize));
      break;
    }
    case SDL_TEXTINPUT:
      engine_.input.PushText(ev.text.text);
      break;
    case SDL_KEYDOWN:
      switch (ev.key.keysym.sym) {
        case SDLK_BACKSPACE:
          engine_.input.PushKey(Key::Backspace);
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          // Enter and Escape act once per press, while a held Backspace goes on deleting.
          if (ev.key.repeat == 0) engine_.input.PushKey(Key::Enter);
          break;
        case SDLK_ESCAPE:
          if (ev.key.repeat == 0) engine_.input.PushKey(Key::Escape);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void SdlInput::Cancel() {
  // Presses already routed end now; those still queued this frame end when they are routed.
  engine_.input.Events().CancelAll();
  // No position: the press ends where it last was.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  if (mouseDown_) Push(engine_, PointerEvent::Type::Cancel, 0, {nan, nan});
  for (int id : fingers_)
    Push(engine_, PointerEvent::Type::Cancel, id, {nan, nan});
  mouseDown_ = false;
  fingers_.clear();
}

void SdlInput::SyncTextInput() {
  int want = engine_.input.WantsTextInput() ? 1 : 0;
  // SDL is called only when the wish changes, so this can run every frame.
  if (want == textInput_) return;
  textInput_ = want;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (want)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

}  // namespace engine
