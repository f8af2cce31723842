/*
 * Plays one clip by turning elapsed time into a frame number and asking a VideoStream, which
 * decodes on its own thread, for that frame's picture. Prepare creates the stream, IsPrepared
 * polls it until it has opened or failed, and Update then advances the clock. ShowCurrent moves
 * the due frame into picture_, called from Update on the wall clock and from Draw under a stepped
 * one.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/video/VideoStream.h"

namespace engine {

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::OnDestroy() {
  CloseStream();
}

void VideoPlayer::CloseStream() {
  stream_.reset();  // stops and joins the decoding thread
  prepared_ = false;
}

bool VideoPlayer::Waits() const {
  return engine().video.WaitsForDueFrames();
}

void VideoPlayer::SetClip(const std::string& path) {
  if (path == clip_) return;
  CloseStream();
  clip_ = path;
  failed_ = false;
  playing_ = false;
  paused_ = false;
  endPending_ = false;
  frame_ = 0;
  loops_ = 0;
  clock_ = 0.0;
  frameCount_ = 0;
  shown_ = -1;
  shownOrdinal_ = -1;
  picture_.width = picture_.height = 0;
  picture_.rgba.clear();
  picture_.Touch();
}

void VideoPlayer::SetLooping(bool looping) {
  looping_ = looping;
  // The decoding thread decides at the end of the clip whether to wrap, so a running stream has to
  // be told as well.
  if (stream_) stream_->SetLooping(looping);
}

void VideoPlayer::SetTargetCameraAlpha(float alpha) {
  targetCameraAlpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

void VideoPlayer::Prepare() {
  if (clip_.empty() || stream_ || failed_) return;
  int start = static_cast<int>(std::max<long long>(frame_, 0));
  stream_ =
      std::make_unique<VideoStream>(engine().video.Backend().MakeDecoder(), clip_, looping_, start);
}

bool VideoPlayer::IsPrepared() {
  if (prepared_) return true;
  if (!stream_ || failed_) return false;
  VideoStream::State state = stream_->GetState(Waits());
  if (state == VideoStream::State::OPENING) return false;
  if (state == VideoStream::State::FAILED) {
    failed_ = true;
    engine().video.ReportBadClip(clip_, stream_->Error());
    stream_.reset();
    // A clip that cannot be opened still counts as ended when it does not loop, so listeners of
    // loopPointReached are called from a later Update.
    if (playing_ && !looping_) endPending_ = true;
    return false;
  }
  prepared_ = true;
  frameCount_ = stream_->Info().frameCount;
  frameRate_ = stream_->Info().frameRate;
  // frame_ may have been set before the length was known. The value frameCount_ itself is allowed
  // and means past the end.
  frame_ = std::min<long long>(frame_, frameCount_);
  ShowCurrent();
  return true;
}

void VideoPlayer::Play() {
  if (clip_.empty()) return;
  paused_ = false;
  if (failed_) {
    if (!looping_) endPending_ = true;
    return;
  }
  if (prepared_ && !looping_ && frame_ >= frameCount_) SetFrame(0);
  playing_ = true;
  Prepare();
  IsPrepared();
}

void VideoPlayer::Pause() {
  playing_ = false;
  paused_ = true;
}

void VideoPlayer::SetFrame(long long frame) {
  frame = std::max<long long>(frame, 0);
  if (prepared_) frame = std::min<long long>(frame, frameCount_);
  frame_ = frame;
  // Ordinals start over here because the stream also resets its loop count when it seeks.
  loops_ = 0;
  clock_ = 0.0;
  shown_ = -1;
  shownOrdinal_ = -1;
  // frame may equal frameCount_, but the last picture is at frameCount_ - 1.
  if (stream_ && prepared_)
    stream_->Seek(static_cast<int>(std::min<long long>(frame, frameCount_ - 1)));
  else if (stream_)
    CloseStream();  // not open yet: start again at the new frame when prepared
  if (playing_ || prepared_) Prepare();
}

void VideoPlayer::TakeDueUnderSteppedClock() const {
  if (Waits()) ShowCurrent();
}

void VideoPlayer::ShowCurrent() const {
  if (!prepared_ || !stream_ || frameCount_ <= 0) return;
  long long index = std::min<long long>(frame_, frameCount_ - 1);
  // Ordinals keep growing across loops and match those VideoStream::Run gives its frames: in a
  // 100-frame clip, frame 5 with loops_ at 2 is 205.
  long long ordinal = loops_ * frameCount_ + index;
  if (ordinal == shownOrdinal_) return;
  if (stream_->Take(ordinal, picture_, Waits())) {
    shownOrdinal_ = ordinal;
    shown_ = static_cast<int>(index);
  }
  // Broken stays set, so this can run on many calls; ReportBadClip drops the repeats.
  if (stream_->Broken() && !failed_) engine().video.ReportBadClip(clip_, stream_->Error());
}

void VideoPlayer::Update() {
  if (endPending_) {
    endPending_ = false;
    loopPointReached.Invoke(this);
    return;
  }
  if (!prepared_ && !IsPrepared()) return;
  bool reachedEnd = false;
  if (playing_) {
    clock_ += engine().time.UnscaledDeltaTime();
    const double frameTime = 1.0 / frameRate_;
    // One update may pass several frames: at 25 fps a delta of 0.1 s steps two frames and leaves
    // 0.02 s on the clock. The small tolerance keeps rounding from delaying a frame that is due.
    while (clock_ + 1e-9 >= frameTime) {
      clock_ -= frameTime;
      if (++frame_ < frameCount_) continue;
      reachedEnd = true;
      if (looping_) {
        frame_ = 0;
        ++loops_;
      } else {
        frame_ = frameCount_;
        playing_ = false;
        clock_ = 0.0;
        break;
      }
    }
  }
  // On the wall clock the due frame is taken each frame (or dropped when late); under a
  // stepped clock when it is drawn or asked for.
  if (!Waits()) ShowCurrent();
  // Fires once per Update even if several loops went by, and last, after this method has finished
  // with the player's state.
  if (reachedEnd) loopPointReached.Invoke(this);
}

void VideoPlayer::Draw(Painter& painter, const Camera& camera) {
  TakeDueUnderSteppedClock();
  if (targetCameraAlpha_ <= 0.0f || picture_.Empty()) return;
  // The camera's whole view, the picture cut to its aspect (centred).
  Rect target = camera.CurrentViewport().rect;
  if (target.width <= 0.0f || target.height <= 0.0f) return;
  float targetAspect = target.width / target.height;
  float pictureAspect = static_cast<float>(picture_.width) / static_cast<float>(picture_.height);
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
  // A 16:9 picture on a 4:3 view gets uv.width 0.75 and uv.x 0.125, losing an eighth on each side.
  if (pictureAspect > targetAspect) {
    uv.width = targetAspect / pictureAspect;
    uv.x = (1.0f - uv.width) * 0.5f;
  } else {
    uv.height = pictureAspect / targetAspect;
    uv.y = (1.0f - uv.height) * 0.5f;
  }
  painter.DrawImage(picture_, uv, target, Color{1.0f, 1.0f, 1.0f, targetCameraAlpha_});
}

}  // namespace engine
