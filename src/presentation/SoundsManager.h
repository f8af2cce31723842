#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "model/ESound.h"

namespace salvo {

// Music and sound effects, honouring the player's two switches. This build has no audio
// device behind it: the two sources are kept as state only (which clip, playing or paused),
// so everything that asks for sound behaves as with one, silently.
class SoundsManager : public engine::Component {
 public:
  // What one of the two sources is doing.
  struct Source {
    bool hasClip = false;
    ESound clip = ESound::HIT_1;
    bool playing = false;
    bool paused = false;
    bool looping = false;
    float remaining = 0.0f;  // seconds left of a one-shot effect
  };

  static constexpr float EFFECT_LENGTH = 0.1f;

  void TryPlaySound();
  void TryPlayBackground(ESound eSound);
  void TryPlayEffect(ESound eSound);
  void PauseAll();
  void UnPauseAll();
  void PauseAllSounds();
  void UnPauseAllSounds();
  void PauseAllBackground();
  void UnPauseAllBackground();

  // Scene set-up: where the switches are read (1 on, 0 off; on when not set).
  void SetSwitches(std::function<int()> sound, std::function<int()> music) {
    _sound = std::move(sound);
    _music = std::move(music);
  }

  const Source& Background() const { return _background; }
  const Source& Effect() const { return _effect; }
  int EffectsPlayed() const { return _effectsPlayed; }

  void Update() override;

 private:
  int Sound() const { return _sound ? _sound() : 1; }
  int Music() const { return _music ? _music() : 1; }
  static void Pause(Source& source);
  static void UnPause(Source& source);

  std::function<int()> _sound;
  std::function<int()> _music;
  Source _background;
  Source _effect;
  int _effectsPlayed = 0;
};

}  // namespace salvo
