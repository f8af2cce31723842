#pragma once

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/MixerAudioBackend.h"
#include "support/TempFolder.h"

namespace salvo::testing {

// The real SDL_mixer on SDL's "disk" driver, with the output file a pipe this side reads.
// SDL's audio thread writes each mixed buffer into the pipe after the mix and outside the
// mixer's lock, and blocks while the pipe is full; the pipe holds one buffer. So the mixer runs
// only as far as the test reads, and what the game changes shows in the output within a few
// buffers (what is already in the pipe, and the buffer being written), counted in buffers, not
// in time. Each read waits at most `kReadSeconds`, a bound for a stuck audio thread, not a pace.
class DiskMixer {
 public:
  static constexpr int kReadSeconds = 20;
  // Buffers mixed before a change shows: the one in the pipe, the one being written, the one
  // being mixed as the change came, with one to spare.
  static constexpr int kLead = 4;

  DiskMixer() : folder_("salvo-disk-mixer") {}
  ~DiskMixer() {
    if (audio_) CloseWhileDraining([this] { audio_->SetBackend(nullptr); });
    if (fd_ >= 0) ::close(fd_);
    if (hadDelay_)
      ::setenv("SDL_DISKAUDIODELAY", oldDelay_.c_str(), 1);
    else
      ::unsetenv("SDL_DISKAUDIODELAY");
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
  DiskMixer(const DiskMixer&) = delete;
  DiskMixer& operator=(const DiskMixer&) = delete;

  // Opens the mixer on the pipe; null and `error` set when it cannot.
  std::unique_ptr<engine::MixerAudioBackend> Open(std::string& error) {
    const std::string pipe = (folder_.path() / "mix.raw").string();
    if (::mkfifo(pipe.c_str(), 0600) != 0) {
      error = "cannot make the pipe";
      return nullptr;
    }
    // Opened for reading first, without waiting, so SDL's open for writing does not block.
    fd_ = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd_ < 0) {
      error = "cannot open the pipe";
      return nullptr;
    }
#ifdef F_SETPIPE_SZ
    ::fcntl(fd_, F_SETPIPE_SZ, 4096);
#endif
    if (const char* delay = std::getenv("SDL_DISKAUDIODELAY")) {
      hadDelay_ = true;
      oldDelay_ = delay;
    }
    // No delay between buffers: the pipe sets the pace.
    ::setenv("SDL_DISKAUDIODELAY", "0", 1);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
    auto mixer = engine::MixerAudioBackend::Open(error, pipe);
    if (mixer) {
      channels_ = mixer->Channels();
      frequency_ = mixer->Frequency();
    }
    return mixer;
  }

  // Opens the mixer and makes it `audio`'s backend, which this closes again as it goes (so
  // declare it after the engine). Empty, or what went wrong.
  std::string Attach(engine::Audio& audio) {
    std::string error;
    auto mixer = Open(error);
    if (!mixer) return error;
    audio.SetBackend(std::move(mixer));
    audio_ = &audio;
    return {};
  }

  // The next `frames` frames of the mix (interleaved samples); fewer when the audio thread
  // stops writing for kReadSeconds.
  std::vector<Sint16> Read(long frames) {
    std::vector<Sint16> samples(static_cast<size_t>(frames) * static_cast<size_t>(channels_));
    auto* bytes = reinterpret_cast<char*>(samples.data());
    size_t want = samples.size() * sizeof(Sint16), got = 0;
    while (got < want) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, kReadSeconds * 1000) <= 0) break;
      ssize_t n = ::read(fd_, bytes + got, want - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    samples.resize(got / sizeof(Sint16));
    return samples;
  }
  // The loudest sample of the next buffer of the mix; -1 when none came.
  int NextBufferLoudest() {
    std::vector<Sint16> buffer = Read(kBufferFrames);
    if (buffer.size() < static_cast<size_t>(kBufferFrames * channels_)) return -1;
    return Loudest(buffer);
  }
  // Reads buffers until one is silent (true) or `buffers` have been read (false).
  bool SilentWithin(int buffers) {
    for (int i = 0; i < buffers; ++i)
      if (NextBufferLoudest() == 0) return true;
    return false;
  }
  // Reads buffers until one is louder than `above` (true) or `buffers` have been read.
  bool SoundWithin(int buffers, int above = 0) {
    for (int i = 0; i < buffers; ++i)
      if (NextBufferLoudest() > above) return true;
    return false;
  }
  // True when each of the next `buffers` buffers is silent.
  bool SilentFor(int buffers) {
    for (int i = 0; i < buffers; ++i)
      if (NextBufferLoudest() != 0) return false;
    return true;
  }

  static int Loudest(const std::vector<Sint16>& samples) {
    int loudest = 0;
    for (Sint16 s : samples)
      loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    return loudest;
  }

  int Channels() const {
    return channels_;
  }
  // Frames a second of the opened mixer's output.
  int Frequency() const {
    return frequency_;
  }

  // Runs `close` (which closes the mixer) while the pipe is drained, so SDL's audio thread,
  // blocked on a full pipe, can finish its buffer and stop.
  template <class F>
  void CloseWhileDraining(F close) {
    std::atomic<bool> done{false};
    std::thread drain([this, &done] {
      char sink[4096];
      while (!done.load()) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) (void)!::read(fd_, sink, sizeof sink);
      }
    });
    close();
    done = true;
    drain.join();
  }

  // SDL_mixer's buffer, as MixerAudioBackend opens it.
  static constexpr int kBufferFrames = 1024;

 private:
  TempFolder folder_;
  engine::Audio* audio_ = nullptr;
  int fd_ = -1;
  int channels_ = 2;
  int frequency_ = 0;
  bool hadDelay_ = false;
  std::string oldDelay_;
};

}  // namespace salvo::testing
