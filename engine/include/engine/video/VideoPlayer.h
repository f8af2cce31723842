#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/render/Drawable.h"
#include "engine/render/PixelImage.h"

namespace engine {

class VideoStream;

// Plays a clip behind everything the camera sees: each frame covers the camera's view (cut to
// its aspect), drawn over the camera's background with the target camera alpha (0
// transparent, 1 opaque). The frame shown follows the engine's unscaled clock; decoding runs
// ahead on a thread of the clip's own (VideoStream), and this component only takes the frame
// that is due. Under a stepped clock (Video::WaitsForDueFrames) it waits for that frame, so a
// run shows the same frames and reaches the clip's end at the same moment every time; there
// it takes the picture only when it is drawn or asked for, so a headless run that draws
// nothing is not paced by the decoder (a run with a screenshot decodes the frames it skipped
// when the picture is wanted, and shows the same one).
//
// A clip that cannot be opened is reported once and shows nothing; asked to play, a
// non-looping one ends at once (its loop-point event comes with the next frame), so whoever
// waits for its end goes on.
class VideoPlayer : public Drawable {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  // Raised when the clip reaches its end (each time round when looping).
  Event<VideoPlayer*> loopPointReached;

  // The clip's file; empty for none. A new clip drops the old one's decoding and position;
  // the same clip again changes nothing.
  const std::string& Clip() const { return clip_; }
  void SetClip(const std::string& path);
  bool IsLooping() const { return looping_; }
  void SetLooping(bool looping);

  // Opens the clip and decodes its first frame on the decoding thread.
  void Prepare();
  // The first frame is ready. Under a stepped clock this waits for the preparation to end.
  bool IsPrepared();
  // The clip could not be opened (reported once).
  bool Failed() const { return failed_; }

  // Plays from the current frame (preparing first when needed); after the end of a clip that
  // does not loop, from the start again.
  void Play();
  void Pause();
  bool IsPlaying() const { return playing_; }
  bool IsPaused() const { return paused_; }

  // The current frame: 0 to FrameCount() (the count itself is the end).
  long long Frame() const { return frame_; }
  // Jumps to `frame`, limited to 0 .. FrameCount(); its picture shows with the next frame,
  // paused or not.
  void SetFrame(long long frame);
  // 0 until prepared.
  int FrameCount() const { return frameCount_; }
  double FrameRate() const { return frameRate_; }

  float TargetCameraAlpha() const { return targetCameraAlpha_; }
  void SetTargetCameraAlpha(float alpha);

  // The frame on screen (empty before the first) and its number (-1 before the first).
  const PixelImage& Picture() const {
    TakeDueUnderSteppedClock();
    return picture_;
  }
  int ShownFrame() const {
    TakeDueUnderSteppedClock();
    return shown_;
  }

  void Update() override;
  void Draw(Painter& painter, const Camera& camera) override;
  void OnDestroy() override;

 private:
  void CloseStream();
  bool Waits() const;
  // Takes the picture of the current frame when it is not the one shown.
  void ShowCurrent() const;
  void TakeDueUnderSteppedClock() const;

  std::string clip_;
  std::unique_ptr<VideoStream> stream_;
  mutable PixelImage picture_;
  bool looping_ = false;
  bool prepared_ = false;
  bool failed_ = false;
  bool playing_ = false;
  bool paused_ = false;
  bool endPending_ = false;  // a clip that cannot play ends with the next frame
  long long frame_ = 0;
  long long loops_ = 0;  // times round since the last seek
  double clock_ = 0.0;   // seconds into the current frame
  int frameCount_ = 0;
  double frameRate_ = 30.0;
  mutable int shown_ = -1;
  mutable long long shownOrdinal_ = -1;
  float targetCameraAlpha_ = 1.0f;
};

}  // namespace engine
