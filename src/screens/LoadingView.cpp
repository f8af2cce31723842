/*
 * Slides the overlay in and out with a single move tween and polls a progress source on each
 * update to drive the bar and caption. Open and Close both kill the running move first, so a
 * reversal never leaves two tweens pulling on the same panel. The spinner waits for the slide in
 * to complete, and the base close waits for the slide out.
 */
#include "screens/LoadingView.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "screens/CanvasManager.h"

namespace salvo {

void LoadingView::Setup(CanvasManager* canvasManager, engine::GameObject* spinner) {
  _canvasManager = canvasManager;
  _spinner = spinner;
}

void LoadingView::SetProgress(ProgressSource source, engine::Slider* bar, engine::Label* caption) {
  _progress = std::move(source);
  _progressBar = bar;
  _progressCaption = caption;
  ShowProgress();
}

void LoadingView::Update() {
  ShowProgress();
}

void LoadingView::ShowProgress() {
  // An unset source counts as no share, so both widgets hide. A share of 0.426 becomes 42.6 and
  // reads "43%".
  const std::optional<float> done = _progress ? _progress() : std::nullopt;
  if (engine::Slider* bar = _progressBar.Get()) {
    bar->gameObject().SetActive(done.has_value());
    if (done) bar->SetValue(*done);
  }
  if (engine::Label* caption = _progressCaption.Get()) {
    caption->gameObject().SetActive(done.has_value());
    if (done)
      caption->SetText("Preparing levels " + std::to_string(std::lround(*done * 100.0f)) + "%");
  }
}

void LoadingView::Open() {
  BaseView::Open();
  ShowProgress();
  _move.Kill();
  _move = engine().tweens.MoveLocalY(transform(), 0.0f, MOVE_SPEED);
  // The callback tests this reference, so a view destroyed during the slide is not called.
  engine::Ref<LoadingView> self = this;
  _move.OnComplete([self] {
    if (self) self->StartSpinner();
  });
}

void LoadingView::Close() {
  SetClosing(true);
  // With no canvas manager the target is 0, the open position, and the view still hides after
  // MOVE_SPEED seconds.
  float height = _canvasManager ? _canvasManager->MainCanvasHeight() : 0.0f;
  _move.Kill();
  _move = engine().tweens.MoveLocalY(transform(), height, MOVE_SPEED);
  engine::Ref<LoadingView> self = this;
  _move.OnComplete([self] {
    if (self) self->BaseView::Close();
  });
}

void LoadingView::OnDisable() {
  BaseView::OnDisable();
  // The spin loops without end, so it has to be killed here.
  _spin.Kill();
}

void LoadingView::StartSpinner() {
  engine::GameObject* spinner = _spinner.Get();
  if (!spinner) return;
  // Every open starts the turn again; the old one is ended first so that two never fight
  // over the angle, and each loop is one whole turn from upright.
  _spin.Kill();
  spinner->transform().SetLocalRotation(0.0f);
  _spin =
      engine()
          .tweens.RotateLocal(spinner->transform(), 360.0f, 1.0f, engine::RotateMode::FastBeyond360)
          .SetEase(engine::Ease::Linear)
          .SetLoops(-1, engine::LoopType::Restart)
          .SetUnscaled();
}

}  // namespace salvo
