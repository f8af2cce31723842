#pragma once

#include <array>
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The engine's sound: the backend that plays (no sound until a program sets one, see
// NullAudioBackend) and the channels handed to audio sources.
class Audio {
 public:
  Audio();
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Replaces the backend; what the old one played is stopped.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& Backend() { return *backend_; }
  const AudioBackend& Backend() const { return *backend_; }

  // A free channel, or -1 when all are taken (a source without one stays silent).
  int AcquireChannel();
  void ReleaseChannel(int channel);

  // Once a frame with its unscaled delta: sound runs on real time, not the game's clock.
  void Advance(double unscaledSeconds) { backend_->Advance(unscaledSeconds); }

 private:
  std::unique_ptr<AudioBackend> backend_;
  std::array<bool, AudioBackend::kMaxChannels> taken_{};
};

}  // namespace engine
