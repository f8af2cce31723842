#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

// Plays clips on numbered channels, one clip per channel. A channel is stopped, playing or
// paused; a clip that is not looping stops by itself at its end. Called on the main thread.
class AudioBackend {
 public:
  static constexpr int kMaxChannels = 16;

  virtual ~AudioBackend() = default;

  // Starts `clip` from its beginning on the channel, replacing what the channel played.
  virtual void Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop) = 0;
  // A playing channel holds where it is; anything else is left as it is.
  virtual void Pause(int channel) = 0;
  // A paused channel goes on from where it was; anything else is left as it is.
  virtual void Resume(int channel) = 0;
  virtual void Stop(int channel) = 0;
  // Sounding: started, not paused, not at its end.
  virtual bool IsPlaying(int channel) const = 0;
  virtual bool IsPaused(int channel) const = 0;
  // Real seconds passed; a backend without its own clock counts them.
  virtual void Advance(double /*seconds*/) {}
};

}  // namespace engine
