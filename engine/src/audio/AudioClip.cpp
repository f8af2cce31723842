/*
 * Reads a WAV file into an immutable clip of interleaved signed 16-bit samples. Load checks the
 * file, its channels and its rate, converts only the sample format, and trims the result to whole
 * frames. Each failure path frees SDL's buffer if there is one, warns through WarnOnce and returns
 * null.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>
#include <mutex>
#include <set>

#include "engine/core/Diagnostics.h"

namespace engine {

namespace {

// One warning per file: a scene built again must not repeat it.
void WarnOnce(const std::filesystem::path& path, const std::string& why) {
  // The set is shared by all callers, so the mutex covers both the check and the warning.
  static std::mutex mutex;
  static std::set<std::string> told;
  std::lock_guard<std::mutex> lock(mutex);
  if (!told.insert(path.string()).second) return;
  Diagnostics::Warn("audio: cannot read " + path.string() + " (" + why + ")");
}

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      samples_(std::move(samples)) {}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    WarnOnce(path, "no such file");
    return nullptr;
  }
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.string().c_str(), &spec, &buffer, &length)) {
    WarnOnce(path, "not a WAV file SDL can read");
    return nullptr;
  }
  if (spec.channels < 1 || spec.channels > 2 || spec.freq < 8000 || spec.freq > 192000) {
    SDL_FreeWAV(buffer);
    WarnOnce(path, "unsupported channels or rate");
    return nullptr;
  }
  // Everything becomes signed 16-bit at the file's own rate and channels.
  SDL_AudioCVT cvt;
  // Returns 0 when the data is already in the target format, 1 when a conversion must run, and a
  // negative value when there is none.
  int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                spec.channels, spec.freq);
  if (built < 0) {
    SDL_FreeWAV(buffer);
    WarnOnce(path, "unsupported sample format");
    return nullptr;
  }
  // SDL converts in place, so the buffer needs room for the largest intermediate size: 8-bit
  // samples double when they become 16-bit.
  std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
  if (length > 0) std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  size_t bytes = length;
  if (built == 1) {
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) {
      WarnOnce(path, "cannot convert its samples");
      return nullptr;
    }
    // The converted length, which can be less than the room set aside by len_mult.
    bytes = static_cast<size_t>(cvt.len_cvt);
  }
  // The division drops an odd last byte: 7 bytes give 3 samples, and a stereo clip then keeps 2 of
  // them.
  std::vector<std::int16_t> samples(bytes / sizeof(std::int16_t));
  if (!samples.empty())
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
  // Whole frames only.
  samples.resize(samples.size() - samples.size() % static_cast<size_t>(spec.channels));
  return std::make_shared<const AudioClip>(path.filename().string(), spec.freq, spec.channels,
                                           std::move(samples));
}

}  // namespace engine
