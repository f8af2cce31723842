#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "model/ESound.h"

namespace salvo {

class SoundManagerDatabase;
class StorageController;

// Music and sound effects on two sources, honouring the player's two stored switches (read on
// every call, so a change counts from the next one): the music loops, one clip at a time; an
// effect plays once, and one asked for while another plays is dropped, so hits never overlap.
// Losing the window's focus pauses both and its return resumes what it paused, through the
// switches.
class SoundsManager : public engine::Component {
 public:
  // Scene set-up: where the clips and the switches come from. Adds the two sources.
  void Setup(const SoundManagerDatabase* soundManagerDatabase,
             const StorageController* storageController);

  void TryPlaySound();
  void TryPlayBackground(ESound eSound);
  void TryPlayEffect(ESound eSound);
  void PauseAllBackground();
  void UnPauseAllBackground();
  void PauseAllSounds();
  void UnPauseAllSounds();
  // An ad: everything pauses, and music started meanwhile waits paused, until UnPauseAll.
  void PauseAll();
  void UnPauseAll();
  void TryUnPauseSoundAudioSource(engine::AudioSource& source);
  void TryUnPauseMusicAudioSource(engine::AudioSource& source);

  engine::AudioSource& Background() const { return *_background; }
  engine::AudioSource& Effect() const { return *_effect; }
  // Effects started (dropped ones are not counted): for the game's tools and tests.
  int EffectsStarted() const { return _effectsStarted; }

  void OnApplicationFocus(bool focused) override;

 private:
  int Sound() const;
  int Music() const;
  void PlayBackground(ESound eSound);
  void PlayEffect(ESound eSound);
  static void PauseAudioSource(engine::AudioSource& source);
  static void UnPauseAudioSource(engine::AudioSource& source);

  const SoundManagerDatabase* _soundManagerDatabase = nullptr;
  const StorageController* _storageController = nullptr;
  engine::AudioSource* _background = nullptr;
  engine::AudioSource* _effect = nullptr;
  int _effectsStarted = 0;
  // What losing the focus paused, to resume on its return.
  bool _pausedForAd = false;  // between PauseAll and UnPauseAll (an ad on screen)
  bool _backgroundHeldByFocus = false;
  bool _effectHeldByFocus = false;
};

}  // namespace salvo
