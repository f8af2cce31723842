#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

// The channels on SDL_mixer: one mixer channel each, clips converted once to the device's
// format. SDL's audio thread mixes; SDL's "dummy" or "disk" driver runs it with no sound device.
class MixerAudioBackend final : public AudioBackend {
 public:
  // Called on SDL's audio thread with the samples it mixes (signed 16-bit, interleaved).
  using MixHook = void (*)(void* user, std::uint8_t* stream, int bytes);

  // Opens the audio device; `device` names one (the output file of the "disk" driver), empty:
  // the default. Nothing and `error` set when there is no device.
  static std::unique_ptr<MixerAudioBackend> Open(std::string& error,
                                                 const std::string& device = {});
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  void Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop) override;
  void Pause(int channel) override;
  void Resume(int channel) override;
  void Stop(int channel) override;
  bool IsPlaying(int channel) const override;
  bool IsPaused(int channel) const override;

  int Frequency() const { return frequency_; }
  int Channels() const { return channels_; }
  // For measuring and checking the output: `start` runs as the mixer begins a buffer (before
  // any channel is mixed in), `end` with the finished buffer. Null hooks take them out.
  void SetMixHooks(MixHook start, MixHook end, void* user);

 private:
  MixerAudioBackend(int frequency, std::uint16_t format, int channels);
  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);

  struct Converted {
    std::shared_ptr<const AudioClip> clip;
    std::vector<std::uint8_t> bytes;
    Mix_Chunk* chunk = nullptr;
  };
  int frequency_;
  std::uint16_t format_;
  int channels_;
  std::unordered_map<const AudioClip*, Converted> converted_;
};

}  // namespace engine
