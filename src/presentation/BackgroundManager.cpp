/*
 * Passes video commands to the players held by the background view and schedules a level's picture
 * or video to come in after a delay. Each command looks its player up through GetVideo at the time
 * of the call, so with no view or player it does nothing. The two delayed starts return the
 * timer's handle, or an empty one when there is no coroutine manager.
 */
#include "presentation/BackgroundManager.h"

#include <string>

#include "progress/Level.h"
#include "services/RemoteConfigsManager.h"
#include "util/CoroutineManager.h"

namespace salvo {

void BackgroundManager::Setup(salvo::BackgroundView* view, CoroutineManager* coroutineManager,
                              RemoteConfigsManager* remoteConfigsManager) {
  _backgroundView = view;
  _coroutineManager = coroutineManager;
  _remoteConfigsManager = remoteConfigsManager;
}

background::VideoView* BackgroundManager::GetVideo(EVideo video) const {
  salvo::BackgroundView* view = _backgroundView.Get();
  if (!view) return nullptr;
  return video == EVideo::WIN ? view->WinVideo() : view->LevelVideo();
}

void BackgroundManager::PlayVideo(EVideo video) {
  if (auto* v = GetVideo(video)) v->Play();
}

void BackgroundManager::ResetVideo(EVideo video) {
  if (auto* v = GetVideo(video)) v->Reset();
}

void BackgroundManager::UnpauseVideo(EVideo video) {
  if (auto* v = GetVideo(video)) v->Unpause();
}

void BackgroundManager::PauseVideo(EVideo video) {
  if (auto* v = GetVideo(video)) v->Pause();
}

void BackgroundManager::SetVideoFrame(EVideo video, int frame) {
  if (auto* v = GetVideo(video)) v->SetFrame(frame);
}

void BackgroundManager::ShowVideo(EVideo video) {
  if (auto* v = GetVideo(video)) v->Show();
}

void BackgroundManager::HideVideo(EVideo video) {
  if (auto* v = GetVideo(video)) v->Hide();
}

void BackgroundManager::DisableAllVideos() {
  HideVideo(EVideo::WIN);
  HideVideo(EVideo::LEVEL);
}

// Read when the delayed start fires, not when it is scheduled, so the design setting that counts
// is the one in force at that moment. Without a config manager the lower video opacity is used.
float BackgroundManager::Opacity() const {
  bool newDesign = _remoteConfigsManager && _remoteConfigsManager->IsNewGameDesign();
  return newDesign ? NEW_DESIGN_OPACITY : VIDEO_PLAYER_OPACITY;
}

engine::RoutineHandle BackgroundManager::SetImageBackground(const Level& level, int totalBricks,
                                                            float time) {
  salvo::BackgroundView* view = _backgroundView.Get();
  // The old picture is hidden at once, before the wait and even when no timer can be started, so
  // it does not stay behind the new level's bricks.
  if (view && view->ImageBackground()) view->ImageBackground()->ResetImageBackground();
  if (!_coroutineManager) return {};
  engine::Ref<BackgroundManager> self(this);
  std::string picture = level.BackgroundImage;
  // With 40 bricks at 0.05 each, the wait is 40 * 0.05 * 2 = 4. The callback runs after this call
  // has returned, so it holds its own copy of the name instead of the level reference, and a Ref
  // that tells it whether this component still exists.
  return _coroutineManager->SetTimeout(
      static_cast<float>(totalBricks) * time * SPAWN_TIME_DELTA, [self, picture] {
        if (!self || !self->BackgroundView()) return;
        ImageView* image = self->BackgroundView()->ImageBackground();
        if (!image) return;
        image->SetActive(true);
        image->FadeIn(picture, self->Opacity(), IMAGE_FADE_TIME);
      });
}

engine::RoutineHandle BackgroundManager::SetupLevelVideo(const Level& level, int totalBricks,
                                                         float time) {
  if (!_coroutineManager) return {};
  engine::Ref<BackgroundManager> self(this);
  std::string clip = level.LevelVideoClip;
  return _coroutineManager->SetTimeout(static_cast<float>(totalBricks) * time * SPAWN_TIME_DELTA,
                                       [self, clip] {
                                         if (!self) return;
                                         // The clip and opacity are set before the player is shown
                                         // and started.
                                         if (auto* video = self->GetVideo(EVideo::LEVEL))
                                           video->Setup(clip, true, self->Opacity());
                                         self->ShowVideo(EVideo::LEVEL);
                                         self->PlayVideo(EVideo::LEVEL);
                                       });
}

void BackgroundManager::SetWinVideo(const Level& level) {
  if (auto* v = GetVideo(EVideo::WIN)) v->SetClip(level.WinVideoClip);
}

}  // namespace salvo
