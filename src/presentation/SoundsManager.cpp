#include "presentation/SoundsManager.h"

#include "engine/scene/GameObject.h"
#include "presentation/SoundManagerDatabase.h"
#include "progress/StorageController.h"

namespace salvo {

void SoundsManager::Setup(const SoundManagerDatabase* soundManagerDatabase,
                          const StorageController* storageController) {
  _soundManagerDatabase = soundManagerDatabase;
  _storageController = storageController;
  if (!_background) _background = &gameObject().AddComponent<engine::AudioSource>();
  if (!_effect) _effect = &gameObject().AddComponent<engine::AudioSource>();
}

// Both switches are on until the player stores otherwise.
int SoundsManager::Sound() const {
  return _storageController ? _storageController->Sound() : 1;
}

int SoundsManager::Music() const {
  return _storageController ? _storageController->Music() : 1;
}

void SoundsManager::TryPlaySound() {
  if (!_effect) return;
  if (Sound() == 1)
    TryUnPauseSoundAudioSource(*_effect);
  else
    PauseAudioSource(*_effect);
}

void SoundsManager::TryPlayBackground(ESound eSound) {
  if (!_background) return;
  if (Music() == 1) {
    PlayBackground(eSound);
    // Under an ad the new music waits, paused, for the ad to end.
    if (_pausedForAd) PauseAudioSource(*_background);
  } else {
    PauseAudioSource(*_background);
  }
}

void SoundsManager::TryPlayEffect(ESound eSound) {
  if (Sound() > 0) PlayEffect(eSound);
}

void SoundsManager::PauseAllBackground() {
  if (_background) PauseAudioSource(*_background);
}

void SoundsManager::UnPauseAllBackground() {
  if (_background) TryUnPauseMusicAudioSource(*_background);
}

void SoundsManager::PauseAllSounds() {
  if (_effect) PauseAudioSource(*_effect);
}

void SoundsManager::UnPauseAllSounds() {
  if (_effect) TryUnPauseSoundAudioSource(*_effect);
}

void SoundsManager::PauseAll() {
  _pausedForAd = true;
  PauseAllBackground();
  PauseAllSounds();
}

void SoundsManager::UnPauseAll() {
  _pausedForAd = false;
  UnPauseAllBackground();
  UnPauseAllSounds();
}

void SoundsManager::TryUnPauseSoundAudioSource(engine::AudioSource& source) {
  if (Sound() > 0) UnPauseAudioSource(source);
}

void SoundsManager::TryUnPauseMusicAudioSource(engine::AudioSource& source) {
  if (Music() > 0) UnPauseAudioSource(source);
}

void SoundsManager::OnApplicationFocus(bool focused) {
  if (!_background || !_effect) return;
  if (!focused) {
    _backgroundHeldByFocus = _background->IsPlaying();
    _effectHeldByFocus = _effect->IsPlaying();
    PauseAll();
    return;
  }
  if (_backgroundHeldByFocus) TryUnPauseMusicAudioSource(*_background);
  if (_effectHeldByFocus) TryUnPauseSoundAudioSource(*_effect);
  _backgroundHeldByFocus = false;
  _effectHeldByFocus = false;
}

// The clip is set on every call and the source started only when it is not playing, so asking
// for the music already playing keeps it going. Another clip stops the source (AudioSource),
// so the new music starts.
void SoundsManager::PlayBackground(ESound eSound) {
  const SoundItem* item =
      _soundManagerDatabase ? _soundManagerDatabase->GetByType(eSound) : nullptr;
  if (!item || !item->AudioClip) return;
  _background->SetClip(item->AudioClip);
  _background->SetLoop(true);
  if (!_background->IsPlaying()) _background->Play();
}

void SoundsManager::PlayEffect(ESound eSound) {
  if (!_effect) return;
  const SoundItem* item =
      _soundManagerDatabase ? _soundManagerDatabase->GetByType(eSound) : nullptr;
  if (!item || !item->AudioClip) return;
  if (_effect->IsPlaying()) return;  // dropped: effects never overlap
  _effect->SetClip(item->AudioClip);
  _effect->SetLoop(false);
  _effect->Play();
  ++_effectsStarted;
}

void SoundsManager::PauseAudioSource(engine::AudioSource& source) {
  if (source.IsPlaying()) source.Pause();
}

// A source that was never started (or has finished) is not paused, so it stays silent.
void SoundsManager::UnPauseAudioSource(engine::AudioSource& source) {
  if (!source.IsPlaying()) source.UnPause();
}

}  // namespace salvo
