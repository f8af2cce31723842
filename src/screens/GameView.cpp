/*
 * Passes level and step values to the widgets over the play field, raises OnPause from the pause
 * button, and runs an endless blink on the speed-boost popup. Setup comes first, since it stores
 * the widgets and gathers the graphics under the popup. The blink drives one alpha through
 * PopupAlpha and SetPopupAlpha, so the image and its contents fade together. Widgets that are
 * absent are skipped.
 */
#include "screens/GameView.h"

#include <string>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "screens/AimHintView.h"
#include "screens/GameProgressBar.h"

namespace salvo {

void GameView::Setup(const Parts& parts) {
  _levelNumber = parts.levelNumber;
  _stepsNumber = parts.stepsNumber;
  _speedBoostPopupImage = parts.speedBoostPopupImage;
  _progressBar = parts.progressBar;
  _topPanel = parts.topPanel;
  _aimHintView = parts.aimHintView;
  _aimHintView2 = parts.aimHintView2;
  _pauseButton = parts.pauseButton;
  // Emptied first, so a second Setup does not keep the graphics of an earlier popup.
  _popupContents.clear();
  if (engine::Image* popup = _speedBoostPopupImage.Get()) {
    std::vector<engine::Graphic*> graphics;
    popup->gameObject().GetComponentsInChildren(graphics, true);
    // The popup's own image is left out because SetPopupAlpha sets it separately. Graphics added
    // under the popup after Setup are not in the list and do not fade.
    for (engine::Graphic* g : graphics)
      if (g != popup) _popupContents.emplace_back(g);
  }
}

void GameView::AddListeners() {
  if (_pauseButton) Listen(*_pauseButton, [this] { OnPause.Invoke(); });
}

void GameView::SetLevelNumber(int value) {
  if (_levelNumber) _levelNumber->SetText("Level " + std::to_string(value));
}

// Changes the number alone; the bar has its own call, so a caller keeps the two in step.
void GameView::SetStepsNumber(int value) {
  if (_stepsNumber) _stepsNumber->SetText(std::to_string(value));
}

void GameView::ResetProgressBar(int usedSteps, int totalSteps) {
  if (_progressBar) _progressBar->Reset(usedSteps, totalSteps);
}

void GameView::ShowBoostPopup() {
  // The old blink ends before a new one starts, or two sequences would write the same alpha.
  KillSequence();
  engine::Image* popup = _speedBoostPopupImage.Get();
  if (!popup) return;
  popup->gameObject().SetActive(true);
  engine::Tweens& tweens = engine().tweens;
  // The sequence has no end of its own, so its callbacks hold a Ref and check it instead of
  // relying on this view still being there.
  engine::Ref<GameView> self = this;
  auto get = [self] { return self ? self->PopupAlpha() : 0.0f; };
  auto set = [self](float a) {
    if (self) self->SetPopupAlpha(a);
  };
  _sequence = tweens.Sequence();
  // One pass lasts 3 s: the alpha goes to 0, to 1 and to 0 again, and then the sequence restarts.
  _sequence.Append(tweens.Fade(*popup, get, set, 0.0f, 1.0f))
      .Append(tweens.Fade(*popup, get, set, 1.0f, 1.0f))
      .Append(tweens.Fade(*popup, get, set, 0.0f, 1.0f));
  _sequence.SetLoops(-1, engine::LoopType::Restart).SetLink(*popup);
}

void GameView::HideBoostPopup() {
  KillSequence();
  if (engine::Image* popup = _speedBoostPopupImage.Get()) popup->gameObject().SetActive(false);
}

void GameView::KillSequence() {
  _sequence.Kill();
  _sequence = {};
}

// Reads the popup image alone; the contents are given the same alpha, so one value stands for the
// whole group.
float GameView::PopupAlpha() const {
  engine::Image* popup = _speedBoostPopupImage.Get();
  return popup ? popup->Alpha() : 0.0f;
}

void GameView::SetPopupAlpha(float alpha) {
  if (engine::Image* popup = _speedBoostPopupImage.Get()) popup->SetAlpha(alpha);
  for (const engine::Ref<engine::Graphic>& g : _popupContents)
    if (g) g->SetAlpha(alpha);
}

}  // namespace salvo
