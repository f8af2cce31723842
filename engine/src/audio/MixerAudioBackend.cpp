/*
 * Plays clips through SDL_mixer. Open starts the audio subsystem and the device, and the
 * constructor keeps the format the device reports. Play converts a clip to that format on first
 * use through ChunkFor and caches it in converted_, so later plays reuse the bytes. The cache is
 * emptied only by the destructor.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

#include "engine/core/Diagnostics.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;

// SDL_mixer takes channel -1 to mean all channels in its halt, pause and resume calls, so a
// caller's number is checked before it gets there.
bool Valid(int channel) {
  return channel >= 0 && channel < AudioBackend::kMaxChannels;
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error,
                                                           const std::string& device) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames,
                          device.empty() ? nullptr : device.c_str(), 0) != 0) {
    error = std::string("no audio device: ") + Mix_GetError();
    // Undoes the SDL_InitSubSystem above, since no object exists whose destructor would do it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  Mix_AllocateChannels(kMaxChannels);
  return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(frequency, format, channels));
}

MixerAudioBackend::MixerAudioBackend(int frequency, Uint16 format, int channels)
    : frequency_(frequency), format_(format), channels_(channels) {}

MixerAudioBackend::~MixerAudioBackend() {
  // The order matters: hooks go first so that no callback reaches their user data, and channels
  // halt before the chunks and bytes they play from are freed.
  SetMixHooks(nullptr, nullptr, nullptr);
  Mix_HaltChannel(-1);
  for (auto& [clip, converted] : converted_)
    Mix_FreeChunk(converted.chunk);  // the bytes are ours; this frees the chunk alone
  converted_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::SetMixHooks(MixHook start, MixHook end, void* user) {
  Mix_HookMusic(start, user);
  Mix_SetPostMix(end, user);
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
  if (auto found = converted_.find(clip.get()); found != converted_.end())
    return found->second.chunk;
  const auto& samples = clip->Samples();
  const int bytesIn = static_cast<int>(samples.size() * sizeof(std::int16_t));
  SDL_AudioCVT cvt;
  int built =
      SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->Channels()), clip->Frequency(),
                        format_, static_cast<Uint8>(channels_), frequency_);
  if (built < 0) {
    Diagnostics::Warn("audio: cannot convert " + clip->Name() + " for the device");
    return nullptr;
  }
  Converted c;
  // Holding the clip keeps its address from being reused by another clip, which would then find
  // the wrong chunk under that key.
  c.clip = clip;
  c.bytes.resize(static_cast<size_t>(bytesIn) * static_cast<size_t>(cvt.len_mult));
  if (bytesIn > 0) std::memcpy(c.bytes.data(), samples.data(), static_cast<size_t>(bytesIn));
  int bytesOut = bytesIn;
  if (built == 1) {
    cvt.buf = c.bytes.data();
    cvt.len = bytesIn;
    if (SDL_ConvertAudio(&cvt) != 0) {
      Diagnostics::Warn("audio: cannot convert " + clip->Name() + " for the device");
      return nullptr;
    }
    bytesOut = cvt.len_cvt;
  }
  const int frameBytes = channels_ * static_cast<int>(SDL_AUDIO_BITSIZE(format_) / 8);
  // Cuts a partial last frame: 16-bit stereo has 4-byte frames, so 10 bytes become 8.
  bytesOut -= bytesOut % frameBytes;
  if (bytesOut <= 0) return nullptr;
  c.bytes.resize(static_cast<size_t>(bytesOut));
  // The chunk points into c.bytes without copying, so the vector must not be resized from here on.
  // Moving c into the map keeps the vector's buffer, and the pointer stays valid.
  c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), static_cast<Uint32>(c.bytes.size()));
  if (!c.chunk) return nullptr;
  Mix_Chunk* chunk = c.chunk;
  converted_.emplace(clip.get(), std::move(c));
  return chunk;
}

void MixerAudioBackend::Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop) {
  if (!Valid(channel)) return;
  // Halting comes first, so a null clip or a failed conversion leaves the channel silent.
  Mix_HaltChannel(channel);
  if (!clip) return;
  // The last argument counts repeats: -1 loops without end, 0 plays once.
  if (Mix_Chunk* chunk = ChunkFor(clip)) Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void MixerAudioBackend::Pause(int channel) {
  if (IsPlaying(channel)) Mix_Pause(channel);
}

void MixerAudioBackend::Resume(int channel) {
  if (IsPaused(channel)) Mix_Resume(channel);
}

void MixerAudioBackend::Stop(int channel) {
  if (Valid(channel)) Mix_HaltChannel(channel);
}

// SDL_mixer counts a paused channel as playing.
bool MixerAudioBackend::IsPlaying(int channel) const {
  return Valid(channel) && Mix_Playing(channel) != 0 && Mix_Paused(channel) == 0;
}

bool MixerAudioBackend::IsPaused(int channel) const {
  return Valid(channel) && Mix_Playing(channel) != 0 && Mix_Paused(channel) != 0;
}

}  // namespace engine
