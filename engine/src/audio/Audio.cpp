/*
 * Owns the playback backend, never null because a NullAudioBackend fills in, and lends out channel
 * numbers, lowest free first, or -1 when none is left.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/NullAudioBackend.h"

namespace engine {

Audio::Audio() : backend_(std::make_unique<NullAudioBackend>()) {}

Audio::~Audio() = default;

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // Only the sound stops: channels in taken_ stay with their holders across the swap.
  for (int i = 0; i < AudioBackend::kMaxChannels; ++i)
    backend_->Stop(i);
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

int Audio::AcquireChannel() {
  for (size_t i = 0; i < taken_.size(); ++i) {
    if (!taken_[i]) {
      taken_[i] = true;
      return static_cast<int>(i);
    }
  }
  return -1;
}

void Audio::ReleaseChannel(int channel) {
  if (channel < 0 || channel >= AudioBackend::kMaxChannels) return;
  backend_->Stop(channel);
  taken_[static_cast<size_t>(channel)] = false;
}

}  // namespace engine
