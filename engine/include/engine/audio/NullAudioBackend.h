#pragma once

#include <array>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The channels' state and no sound: headless runs and tests. A clip plays for its length on the
// engine's unscaled clock, so when an effect ends is the same on every run.
class NullAudioBackend final : public AudioBackend {
 public:
  void Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop) override;
  void Pause(int channel) override;
  void Resume(int channel) override;
  void Stop(int channel) override;
  bool IsPlaying(int channel) const override;
  bool IsPaused(int channel) const override;
  void Advance(double seconds) override;

  // Seconds into the clip of the channel (0 when stopped).
  double Position(int channel) const;

 private:
  enum class State { Stopped, Playing, Paused };
  struct Channel {
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    State state = State::Stopped;
    double position = 0.0;
  };
  Channel* At(int channel);
  const Channel* At(int channel) const;

  std::array<Channel, kMaxChannels> channels_;
};

}  // namespace engine
