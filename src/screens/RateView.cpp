#include "screens/RateView.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "services/AnalyticsManager.h"
#include "util/CoroutineManager.h"

namespace salvo {

void RateView::Open() {
  BaseView::Open();
  SetClosing(false);
  if (_coroutine && _parts.coroutineManager) _parts.coroutineManager->Stop(_coroutine);
}

void RateView::Close() {
  if (!_parts.coroutineManager) {
    BaseView::Close();
    return;
  }
  _parts.coroutineManager->Stop(_coroutine);
  engine::Ref<RateView> self(this);
  _coroutine = _parts.coroutineManager->SetTimeout(RATE_MODAL_MOVE_SPEED, [self] {
    if (self) self->BaseView::Close();
  });
}

void RateView::AddListeners() {
  for (int i = 0; i < 5; ++i)
    if (engine::Button* star = _parts.stars[i]) Listen(*star, [this, i] { OnStarClick(i + 1); });
  if (_parts.rateLaterButton) Listen(*_parts.rateLaterButton, [this] { OnRateLater(); });
  if (_parts.continueButton) Listen(*_parts.continueButton, [this] { OnContinueButton(); });
}

// Only the first tap counts.
void RateView::OnStarClick(int stars) {
  if (_rated) return;
  _rated = true;
  if (_parts.analyticsManager)
    _parts.analyticsManager->SendEvent("rate_modal_stars_" + std::to_string(stars));
  for (int i = 0; i < 5; ++i) {
    if (_parts.stars[i]) _parts.stars[i]->SetInteractable(false);
    if (_parts.starLabels[i]) _parts.starLabels[i]->SetText(i < stars ? "\u2605" : "\u2606");
  }
  if (_parts.title) _parts.title->SetText("Thanks!");
}

}  // namespace salvo
