/*
 * Passes text to the backend that was put in, or fails with a message when there is none; SDL's
 * backend checks for video at each call, not when it is installed.
 */
#include "engine/platform/Clipboard.h"

#include <SDL.h>

namespace engine {

void Clipboard::UseSdl() {
  backend_ = [](const std::string& text, std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
      error = "no clipboard without a window";
      return false;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
      error = SDL_GetError();
      return false;
    }
    return true;
  };
}

bool Clipboard::SetText(const std::string& text, std::string& error) {
  if (!backend_) {
    error = "this run has no clipboard";
    return false;
  }
  return backend_(text, error);
}

}  // namespace engine
