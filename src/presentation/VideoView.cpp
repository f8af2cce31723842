/*
 * Drives one engine video player as a backdrop: clip names become file paths, a coroutine waits
 * for preparation before playback, and a tween moves the camera alpha. Setup hands over the clip
 * at alpha 0 and starts the fade but does not start playback; Play does that. The player is held
 * by a Ref that may be empty, and the methods then leave it alone.
 */
#include "presentation/VideoView.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/core/Diagnostics.h"
#include "engine/platform/AssetFolder.h"
#include "util/CoroutineManager.h"

namespace salvo::background {

namespace {

// Dots and slashes are refused, so a name such as "../intro" cannot lead out of the video folder.
bool IsClipName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '-'))
      return false;
  return true;
}

}  // namespace

std::string VideoView::ClipPath(const std::string& clip) {
  if (!IsClipName(clip)) return {};
  return (engine::AssetFolder::Path() / "video" / (clip + ".mp4")).string();
}

void VideoView::SetCoroutineManager(CoroutineManager* manager) {
  _coroutineManager = manager;
}

void VideoView::Play() {
  if (!_coroutineManager) return;
  _coroutineManager->StartAsync(PrepareVideo(true));
}

engine::Routine VideoView::PrepareVideo(bool playAfterPrepare) {
  // The coroutine keeps its own Ref, so a later SetVideoPlayer does not redirect a preparation
  // already under way.
  engine::Ref<engine::VideoPlayer> player = _videoPlayer;
  if (!player) co_return;
  player->Prepare();
  // A clip that cannot be opened counts as prepared here: playing it ends it at once.
  while (!player->IsPrepared() && !player->Failed()) {
    co_await engine::WaitForNextFrame{};
    // The player may go away during the frame just waited, so the Ref is checked again before its
    // next use.
    if (!player) co_return;
  }
  if (playAfterPrepare)
    player->Play();
  else
    player->SetFrame(0);
}

void VideoView::Setup(const std::string& clip, bool isLooping, float targetCameraAlpha) {
  if (engine::VideoPlayer* player = _videoPlayer.Get()) {
    player->SetLooping(isLooping);
    // Alpha drops to 0 before the clip changes, so the new clip appears only through the fade.
    player->SetTargetCameraAlpha(0.0f);
  }
  SetClip(clip);
  FadeAlphaTo(0.0f, targetCameraAlpha);
}

void VideoView::FadeOut() {
  FadeAlphaTo(TargetCameraAlpha(), 1.0f);
}

void VideoView::FadeAlphaTo(float from, float to) {
  // An earlier fade is stopped first; otherwise two tweens would write the alpha in the same
  // frames.
  _fade.Kill();
  engine::Ref<engine::VideoPlayer> player = _videoPlayer;
  if (!player) return;
  _fade = engine()
              .tweens
              .Value(from, to, FADE_TIME,
                     [player](float a) {
                       if (player) player->SetTargetCameraAlpha(a);
                     })
              .SetLink(*this)
              .SetUnscaled();
}

float VideoView::TargetCameraAlpha() const {
  engine::VideoPlayer* player = _videoPlayer.Get();
  return player ? player->TargetCameraAlpha() : 0.0f;
}

void VideoView::Unpause() {
  if (engine::VideoPlayer* player = _videoPlayer.Get()) player->Play();
}

void VideoView::Pause() {
  if (engine::VideoPlayer* player = _videoPlayer.Get()) player->Pause();
}

void VideoView::SubscribeLoopPointReached() {
  engine::VideoPlayer* player = _videoPlayer.Get();
  if (!player) return;
  // The handlers as they are now: later changes to OnLoopPointReached do not reach the player.
  auto snapshot = std::make_shared<engine::Event<engine::VideoPlayer*>>();
  snapshot->CopyFrom(OnLoopPointReached);
  // The key is made from this view, which is how UnsubscribeLoopPointReached names the handler to
  // remove.
  player->loopPointReached.Add(engine::HandlerId::Key(this), *this,
                               [snapshot](engine::VideoPlayer* vp) { snapshot->Invoke(vp); });
  ++_subscribed;
}

void VideoView::UnsubscribeLoopPointReached() {
  engine::VideoPlayer* player = _videoPlayer.Get();
  if (!player || _subscribed == 0) return;
  player->loopPointReached.Remove(engine::HandlerId::Key(this));
  --_subscribed;
}

void VideoView::SetFrame(int frame) {
  engine::VideoPlayer* player = _videoPlayer.Get();
  if (!player) return;
  // The frame count is known once the clip is open.
  player->Prepare();
  player->IsPrepared();
  long long target = frame;
  // With 300 frames, -1 gives 299 and 0 gives 300, while 5 stays 5.
  if (frame <= 0) target += player->FrameCount();
  player->SetFrame(target);
}

void VideoView::SetClip(const std::string& clip) {
  // Kept even when the name is refused or there is no player, so Clip() returns what was asked
  // for.
  _clip = clip;
  engine::VideoPlayer* player = _videoPlayer.Get();
  if (!player) return;
  std::string path = ClipPath(clip);
  // An empty clip is how Reset clears the player and gives no warning; a refused name also reaches
  // the player as an empty path.
  if (!clip.empty() && path.empty())
    engine::Diagnostics::Warn("video: a level names a clip that is not a clip name; no video");
  player->SetClip(path);
}

}  // namespace salvo::background
