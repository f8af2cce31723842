/*
 * Moves the overlay with one tween handle and times its pulse clip with one timer handle, both
 * shared by Open and Close. Each slide's completion starts a timer that plays or stops the clip.
 * Close cancels a pending timer at once, whereas Open does so when its slide has finished.
 */
#include "screens/VideoView.h"

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "screens/AnimationClips.h"
#include "screens/CanvasManager.h"
#include "util/CoroutineManager.h"

namespace salvo::screens {

void VideoView::Setup(CanvasManager* canvasManager, CoroutineManager* coroutineManager,
                      AnimationClips* animation, engine::Button* continueButton) {
  _canvasManager = canvasManager;
  _coroutineManager = coroutineManager;
  _animation = animation;
  _continueButton = continueButton;
}

void VideoView::AddListeners() {
  if (_continueButton) Listen(*_continueButton, [this] { OnContinue.Invoke(); });
}

void VideoView::Open() {
  BaseView::Open();
  _move.Kill();
  _move = engine().tweens.MoveLocalX(transform(), 0.0f, MOVE_SPEED);
  engine::Ref<VideoView> self = this;
  _move.OnComplete([self] {
    if (!self || !self->_coroutineManager) return;
    self->StopPending();
    engine::Ref<AnimationClips> animation = self->_animation;
    // The pulse starts 0.9 / 3 = 0.3 s after the slide ends.
    self->_coroutine = self->_coroutineManager->SetTimeout(MOVE_SPEED / 3.0f, [animation] {
      if (animation) animation->Play();
    });
  });
}

void VideoView::Close() {
  StopPending();
  SetClosing(true);
  float width = _canvasManager ? _canvasManager->MainCanvasWidth() : 0.0f;
  _move.Kill();
  // The extra 100 units carry it beyond one canvas width: a width of 1080 gives a target of -1180.
  _move = engine().tweens.MoveLocalX(transform(), -(width + 100.0f), MOVE_SPEED);
  engine::Ref<VideoView> self = this;
  _move.OnComplete([self] {
    if (!self) return;
    if (self->_coroutineManager) {
      self->StopPending();
      engine::Ref<AnimationClips> animation = self->_animation;
      // This timer is set before the base Close and captures the clips, not the view.
      self->_coroutine = self->_coroutineManager->SetTimeout(MOVE_SPEED / 3.0f, [animation] {
        if (animation) animation->Stop(CONTINUE_CLIP);
      });
    }
    // The base Close waits for the end of the slide, so the overlay is not closed while still
    // moving out.
    self->BaseView::Close();
  });
}

void VideoView::StopPending() {
  if (_coroutineManager && !_coroutine.IsNone()) _coroutineManager->Stop(_coroutine);
  _coroutine = {};
}

}  // namespace salvo::screens
