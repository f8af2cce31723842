#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/PixelImage.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

// One clip decoded on a thread of its own, a few frames ahead of the one on screen, into a
// small queue; the main thread takes the frame that is due. Frames are numbered by their
// place in play order since the last seek: loops done x frame count + frame number, so a
// looping clip's frames keep growing numbers across its end.
//
// The thread lives exactly as long as the stream: the destructor stops and joins it.
class VideoStream {
 public:
  static constexpr size_t kQueueFrames = 4;

  enum class State { OPENING, READY, FAILED };

  // Starts the thread: it opens `path` and decodes from `startFrame` on.
  VideoStream(std::unique_ptr<VideoDecoder> decoder, std::string path, bool looping,
              int startFrame);
  ~VideoStream();
  VideoStream(const VideoStream&) = delete;
  VideoStream& operator=(const VideoStream&) = delete;

  // Open with the first frame decoded, failed, or not yet; with `wait`, not "not yet".
  State GetState(bool wait);
  // Valid once READY.
  const VideoInfo& Info() const { return info_; }
  // Why it FAILED, or why decoding stopped early.
  std::string Error() const;
  // Decoding stopped before the clip's end (a damaged clip); the frames so far stay.
  bool Broken() const;

  void SetLooping(bool looping) { looping_.store(looping); }
  // Decoding starts again at `frame` (0 to frame count - 1), numbering from it.
  void Seek(int frame);
  // Puts the frame numbered `ordinal` (or, when it is late, the newest one before it) into
  // `image`, dropping the frames before it. With `wait`, first waits until that frame is
  // decoded or decoding has stopped. True when `image` changed.
  bool Take(long long ordinal, PixelImage& image, bool wait);

  // Frames decoded so far (benchmarks).
  long long Decoded() const { return decoded_.load(); }

 private:
  struct Queued {
    long long ordinal;
    std::vector<std::uint8_t> rgba;
  };

  void Run();
  // True when the queue can answer for `ordinal` or nothing more will come. Lock held.
  bool Answerable(long long ordinal) const;

  std::unique_ptr<VideoDecoder> decoder_;
  const std::string path_;
  std::atomic<bool> looping_;
  std::atomic<long long> decoded_{0};

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  State state_ = State::OPENING;
  VideoInfo info_;
  std::string error_;
  std::deque<Queued> queue_;
  std::vector<std::vector<std::uint8_t>> spare_;  // buffers given back, reused by the thread
  int seekTo_ = -1;                               // a seek the thread has not done yet
  int startFrame_;
  std::uint64_t epoch_ = 0;  // raised by every seek; frames of an older one are dropped
  bool ended_ = false;       // nothing more comes until a seek
  bool broken_ = false;
  bool stop_ = false;
  std::thread thread_;  // last: started when everything above is ready
};

}  // namespace engine
