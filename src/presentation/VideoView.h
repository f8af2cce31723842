#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenHandle.h"
#include "engine/video/VideoPlayer.h"

namespace salvo {
class CoroutineManager;
}

namespace salvo::background {

// A background video player: the level's looping clip behind the field, or the win clip of a
// video level. Clips are named by the level's content and read from assets/video/NAME.mp4;
// a clip that is missing or cannot play is reported once and leaves the plain backdrop (a win
// clip then ends at once, so the win screen still opens).
class VideoView : public engine::Component {
 public:
  static constexpr float FADE_TIME = 1.5f;

  // Filled by the game; handed to the player by SubscribeLoopPointReached.
  engine::Event<engine::VideoPlayer*> OnLoopPointReached;

  // Starts the prepare routine, playing once the clip is prepared.
  void Play();
  // Looping, alpha 0 and the clip; then the alpha fades to `targetCameraAlpha` (real time).
  void Setup(const std::string& clip, bool isLooping, float targetCameraAlpha);
  // Fades the alpha from where it is to 1 (fully opaque; real time).
  void FadeOut();
  void Reset() { SetClip({}); }
  void Unpause();
  void Pause();
  void Show() { gameObject().SetActive(true); }
  void Hide() { gameObject().SetActive(false); }
  // Add / remove the handlers OnLoopPointReached holds at this moment to / from the player's
  // end-of-clip event.
  void SubscribeLoopPointReached();
  void UnsubscribeLoopPointReached();
  // A frame of 0 or less counts back from the clip's end (0 is the end itself).
  void SetFrame(int frame);
  void SetClip(const std::string& clip);

  // Scene set-up.
  void SetVideoPlayer(engine::VideoPlayer* player) { _videoPlayer = player; }
  void SetCoroutineManager(CoroutineManager* manager);
  engine::VideoPlayer* VideoPlayer() const { return _videoPlayer.Get(); }

  // The clip's name as content gives it (empty: none).
  const std::string& Clip() const { return _clip; }
  float TargetCameraAlpha() const;

  // Where a clip name's file is: assets/video/NAME.mp4; empty for a name that is not one
  // (letters, digits, '_' and '-', at most 64).
  static std::string ClipPath(const std::string& clip);

 private:
  engine::Routine PrepareVideo(bool playAfterPrepare);
  void FadeAlphaTo(float from, float to);

  engine::Ref<engine::VideoPlayer> _videoPlayer;
  engine::Ref<CoroutineManager> _coroutineManager;
  std::string _clip;
  engine::TweenHandle _fade;
  int _subscribed = 0;  // forwarders added to the player's event, each with its own snapshot
};

}  // namespace salvo::background
