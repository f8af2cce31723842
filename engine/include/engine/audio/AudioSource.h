#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

// Plays one clip at a time on a channel of its own. Playing, paused or stopped; Play starts the
// clip from its beginning, Pause holds a playing source, UnPause resumes a paused one (a source
// that was never started, or has finished, stays silent). Giving it a different clip stops it.
class AudioSource : public Component {
 public:
  void SetClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool Loop() const { return loop_; }

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  bool IsPlaying() const;
  bool IsPaused() const;

  void OnDestroy() override;

 private:
  bool EnsureChannel();

  std::shared_ptr<const AudioClip> clip_;
  bool loop_ = false;
  int channel_ = -1;
};

}  // namespace engine
