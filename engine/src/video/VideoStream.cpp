/*
 * Decodes a clip on a background thread into a short queue of frames, each numbered by an ordinal
 * that keeps counting across loops. Run opens the decoder, fills the queue and sleeps while it is
 * full; Take hands out the newest frame that is due and recycles pixel buffers through spare_.
 * mutex_ guards the queue and the state, changed_ signals between the threads, and after
 * construction the decoder is used only on Run's thread.
 */
#include "engine/video/VideoStream.h"

#include <chrono>

namespace engine {

namespace {

// A stepped clock never waits this long for a frame; only a stuck decoder would.
constexpr auto kLongestWait = std::chrono::seconds(5);

}  // namespace

VideoStream::VideoStream(std::unique_ptr<VideoDecoder> decoder, std::string path, bool looping,
                         int startFrame)
    : decoder_(std::move(decoder)),
      path_(std::move(path)),
      looping_(looping),
      startFrame_(startFrame < 0 ? 0 : startFrame) {
  // Started in the body, not in the initialiser list, so that the members Run reads are
  // constructed first.
  thread_ = std::thread([this] { Run(); });
}

VideoStream::~VideoStream() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock, or Run could check its predicate, miss the change and go to sleep after
    // the notification.
    stop_ = true;
  }
  changed_.notify_all();
  // A decode in progress finishes before Run sees stop_, so this can block for that long.
  if (thread_.joinable()) thread_.join();
}

std::string VideoStream::Error() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return error_;
}

bool VideoStream::Broken() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return broken_;
}

VideoStream::State VideoStream::GetState(bool wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (wait) changed_.wait_for(lock, kLongestWait, [this] { return state_ != State::OPENING; });
  return state_;
}

void VideoStream::Seek(int frame) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Queued& q : queue_)
      spare_.push_back(std::move(q.rgba));
    queue_.clear();
    seekTo_ = frame < 0 ? 0 : frame;
    // Lets Run recognise a frame whose decoding began before this seek and drop it.
    ++epoch_;
    ended_ = false;
  }
  changed_.notify_all();
}

// Called with mutex_ held. True when waiting longer brings nothing better: the stream is over, or
// a frame at or past the wanted one is queued. While a seek is pending the answer is no, as the
// queue is yet to be refilled.
bool VideoStream::Answerable(long long ordinal) const {
  if (state_ == State::FAILED || ended_ || stop_) return true;
  if (seekTo_ >= 0) return false;
  for (const Queued& q : queue_)
    if (q.ordinal >= ordinal) return true;
  return false;
}

bool VideoStream::Take(long long ordinal, PixelImage& image, bool wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (state_ != State::READY) return false;
  if (wait) {
    // Frames before the wanted one make room for it.
    auto dropEarly = [this, ordinal] {
      while (queue_.size() > 1 && queue_[1].ordinal <= ordinal) {
        spare_.push_back(std::move(queue_.front().rgba));
        queue_.pop_front();
      }
    };
    dropEarly();
    while (!Answerable(ordinal)) {
      if (queue_.size() >= kQueueFrames && queue_.front().ordinal < ordinal) {
        spare_.push_back(std::move(queue_.front().rgba));
        queue_.pop_front();
        changed_.notify_all();
      }
      if (changed_.wait_for(lock, kLongestWait) == std::cv_status::timeout) break;
      dropEarly();
    }
  }
  // The newest queued frame that is not ahead of the wanted one; the ones before it go.
  int best = -1;
  // With 10, 11, 12 and 13 queued and 12 wanted, best is 2: 10 and 11 are dropped, 12 is taken and
  // 13 stays.
  for (size_t i = 0; i < queue_.size(); ++i)
    if (queue_[i].ordinal <= ordinal) best = static_cast<int>(i);
  if (best < 0) return false;
  for (int i = 0; i < best; ++i) {
    spare_.push_back(std::move(queue_.front().rgba));
    queue_.pop_front();
  }
  Queued& taken = queue_.front();
  // The swap gives the caller's previous buffer back for reuse, which saves an allocation per
  // frame.
  image.rgba.swap(taken.rgba);
  image.width = info_.width;
  image.height = info_.height;
  image.opaque = true;  // decoded video has no alpha
  image.Touch();
  spare_.push_back(std::move(taken.rgba));
  queue_.pop_front();
  lock.unlock();
  changed_.notify_all();
  return true;
}

void VideoStream::Run() {
  Result<VideoInfo> opened = decoder_->Open(path_);
  int seek = -1;
  std::uint64_t epoch = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!opened.Ok()) {
      state_ = State::FAILED;
      error_ = opened.Error().message;
    } else {
      info_ = opened.Value();
      if (startFrame_ >= info_.frameCount) startFrame_ = info_.frameCount - 1;
      seek = startFrame_;
      epoch = epoch_;
    }
  }
  if (!opened.Ok()) {
    changed_.notify_all();
    return;
  }
  const int count = info_.frameCount;
  if (seek > 0) decoder_->Seek(seek);
  long long loops = 0;
  DecodedFrame frame;
  bool first = true;  // READY once the first frame is in the queue
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] {
        return stop_ || seekTo_ >= 0 || (!ended_ && queue_.size() < kQueueFrames);
      });
      if (stop_) return;
      if (seekTo_ >= 0) {
        seek = seekTo_ >= count ? count - 1 : seekTo_;
        seekTo_ = -1;
        epoch = epoch_;
        loops = 0;
        // The decoder seeks without the lock, so Take and Seek are not held up meanwhile.
        lock.unlock();
        decoder_->Seek(seek);
        continue;
      }
      if (!spare_.empty() && frame.rgba.empty()) {
        frame.rgba = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    VideoDecoder::Step step = decoder_->Next(frame);
    // Requiring a first frame keeps a clip that yields none from looping forever.
    if (step == VideoDecoder::Step::END && looping_.load() && !first) {
      ++loops;
      decoder_->Seek(0);
      continue;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (step == VideoDecoder::Step::FRAME) {
      ++decoded_;
      if (epoch != epoch_ || seekTo_ >= 0) continue;  // a seek came while decoding
      queue_.push_back({loops * count + frame.index, std::move(frame.rgba)});
      // A moved-from vector has no specified content; clearing it makes the empty() test above
      // reliable.
      frame.rgba.clear();
      if (first) state_ = State::READY;
      first = false;
    } else {
      // Puts the loop to sleep until Seek clears the flag or the stream is destroyed.
      ended_ = true;
      if (first) {
        state_ = State::FAILED;
        error_ = "holds no frame that can be decoded";
      } else if (step == VideoDecoder::Step::FAILED) {
        broken_ = true;
        error_ = decoder_->LastError().empty() ? "decoding stopped early" : decoder_->LastError();
      }
    }
    changed_.notify_all();
  }
}

}  // namespace engine
