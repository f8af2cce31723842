#include "presentation/SoundsManager.h"

#include "engine/Engine.h"

namespace salvo {

void SoundsManager::TryPlaySound() {
  if (Sound() == 1)
    UnPauseAllSounds();
  else
    Pause(_effect);
}

void SoundsManager::TryPlayBackground(ESound eSound) {
  if (Music() != 1) {
    Pause(_background);
    return;
  }
  _background.hasClip = true;
  _background.clip = eSound;
  _background.looping = true;
  if (!_background.playing) {
    _background.playing = true;
    _background.paused = false;
  }
}

void SoundsManager::TryPlayEffect(ESound eSound) {
  if (Sound() <= 0 || _effect.playing) return;  // effects never overlap
  _effect.hasClip = true;
  _effect.clip = eSound;
  _effect.looping = false;
  _effect.playing = true;
  _effect.paused = false;
  _effect.remaining = EFFECT_LENGTH;
  ++_effectsPlayed;
}

void SoundsManager::PauseAll() {
  Pause(_background);
  Pause(_effect);
}

void SoundsManager::UnPauseAll() {
  UnPauseAllBackground();
  UnPauseAllSounds();
}

void SoundsManager::PauseAllSounds() {
  Pause(_effect);
}

void SoundsManager::UnPauseAllSounds() {
  if (Sound() > 0) UnPause(_effect);
}

void SoundsManager::PauseAllBackground() {
  Pause(_background);
}

void SoundsManager::UnPauseAllBackground() {
  if (Music() > 0) UnPause(_background);
}

void SoundsManager::Update() {
  if (!_effect.playing) return;
  _effect.remaining -= engine().time.UnscaledDeltaTime();
  if (_effect.remaining <= 0.0f) _effect.playing = false;
}

void SoundsManager::Pause(Source& source) {
  if (!source.playing) return;
  source.playing = false;
  source.paused = true;
}

// A source that was never started stays silent.
void SoundsManager::UnPause(Source& source) {
  if (source.playing || !source.paused) return;
  source.playing = true;
  source.paused = false;
}

}  // namespace salvo
