/*
 * Plays rumble on one device shared by the whole process. Open takes the first haptic device that
 * can rumble, or failing that the first such game controller, and Rumble returns false while
 * neither is held. Close releases the device and resets the state, so that Open can search again.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {

struct Device {
  bool opened = false;
  SDL_Haptic* haptic = nullptr;
  SDL_GameController* controller = nullptr;
};

Device& TheDevice() {
  static Device device;
  return device;
}

constexpr Uint32 kSubsystems = SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER;

}  // namespace

bool Haptics::Open() {
  Device& d = TheDevice();
  // The first search's outcome stands until Close, even a failed one; a device plugged in later is
  // not looked for.
  if (d.opened) return d.haptic || d.controller;
  d.opened = true;
  if (SDL_InitSubSystem(kSubsystems) != 0) return false;
  for (int i = 0; i < SDL_NumHaptics() && !d.haptic; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (!h) continue;
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
      d.haptic = h;
    else
      SDL_HapticClose(h);
  }
  for (int i = 0; i < SDL_NumJoysticks() && !d.haptic && !d.controller; ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    if (!c) continue;
    if (SDL_GameControllerHasRumble(c) == SDL_TRUE)
      d.controller = c;
    else
      SDL_GameControllerClose(c);
  }
  return d.haptic || d.controller;
}

void Haptics::Close() {
  Device& d = TheDevice();
  if (!d.opened) return;
  if (d.haptic) SDL_HapticClose(d.haptic);
  if (d.controller) SDL_GameControllerClose(d.controller);
  d = Device{};
  SDL_QuitSubSystem(kSubsystems);
}

bool Haptics::Rumble(std::int64_t milliseconds) {
  Device& d = TheDevice();
  if (milliseconds <= 0) return false;
  // Capped while still 64 bits wide: 4294967301 would turn into 5 if cast first, but gives 10000
  // here.
  const Uint32 ms = static_cast<Uint32>(std::min<std::int64_t>(milliseconds, 10000));
  if (d.haptic) return SDL_HapticRumblePlay(d.haptic, 0.75f, ms) == 0;
  if (d.controller) return SDL_GameControllerRumble(d.controller, 0xBFFF, 0xBFFF, ms) == 0;
  return false;
}

}  // namespace engine
