#pragma once

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "model/EVideo.h"
#include "presentation/BackgroundView.h"

namespace salvo {

class CoroutineManager;
class RemoteConfigsManager;
struct Level;

// Puts a level's background behind the field: its picture, or its looping video, brought in
// once the bricks have appeared; and the win video of a video level.
class BackgroundManager : public engine::Component {
 public:
  static constexpr float SPAWN_TIME_DELTA = 2.0f;
  static constexpr float VIDEO_PLAYER_OPACITY = 0.2f;
  static constexpr float NEW_DESIGN_OPACITY = 0.7f;
  static constexpr float IMAGE_FADE_TIME = 2.0f;

  salvo::BackgroundView* BackgroundView() const { return _backgroundView.Get(); }

  void PlayVideo(EVideo video);
  void ResetVideo(EVideo video);
  void UnpauseVideo(EVideo video);
  void PauseVideo(EVideo video);
  void SetVideoFrame(EVideo video, int frame);
  void ShowVideo(EVideo video);
  void HideVideo(EVideo video);
  void DisableAllVideos();
  // Both wait twice the bricks' spawning time (game time), then bring the background in.
  engine::RoutineHandle SetImageBackground(const Level& level, int totalBricks, float time);
  engine::RoutineHandle SetupLevelVideo(const Level& level, int totalBricks, float time);
  void SetWinVideo(const Level& level);
  // WIN gives the win video, anything else the level video.
  background::VideoView* GetVideo(EVideo video) const;

  // Scene set-up.
  void Setup(salvo::BackgroundView* view, CoroutineManager* coroutineManager,
             RemoteConfigsManager* remoteConfigsManager);

 private:
  float Opacity() const;

  engine::Ref<salvo::BackgroundView> _backgroundView;
  engine::Ref<CoroutineManager> _coroutineManager;
  engine::Ref<RemoteConfigsManager> _remoteConfigsManager;
};

}  // namespace salvo
