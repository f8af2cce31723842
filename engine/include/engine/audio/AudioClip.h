#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory, decoded once: signed 16-bit samples, interleaved by channel, at the
// file's own rate. The backends convert it to their output as they need.
class AudioClip {
 public:
  AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples);

  // Reads a WAV file. A missing or unreadable file gives nothing and one warning naming the
  // file (once per file in a run, however often it is asked for).
  static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& path);

  const std::string& Name() const { return name_; }
  int Frequency() const { return frequency_; }
  int Channels() const { return channels_; }
  const std::vector<std::int16_t>& Samples() const { return samples_; }
  // Sample frames (one sample per channel).
  std::int64_t Frames() const {
    return channels_ > 0 ? static_cast<std::int64_t>(samples_.size()) / channels_ : 0;
  }
  // Seconds.
  double Length() const {
    return frequency_ > 0 ? static_cast<double>(Frames()) / frequency_ : 0.0;
  }

 private:
  std::string name_;
  int frequency_;
  int channels_;
  std::vector<std::int16_t> samples_;
};

}  // namespace engine
