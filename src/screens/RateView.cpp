/*
 * Runs the rating screen as a one-way sequence: opening arms the star toggles, the first change
 * locks them, and the choice leads either to the rate offer or straight to the thank-you state.
 * Tweens move the panel parts, and the completion of the later button's tween brings in the next
 * button and text. Two delayed calls share the coroutine manager, one for the switch to thanks
 * after rating and one for the delayed close. Open and Close stop these calls so that an old one
 * cannot act on a newer state.
 */
#include "screens/RateView.h"

#include <string>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "services/AnalyticsManager.h"
#include "services/IARManager.h"
#include "util/CoroutineManager.h"

namespace salvo {

void RateView::Open() {
  BaseView::Open();
  Init();
  if (_parts.coroutineManager) {
    _parts.coroutineManager->Stop(_coroutine);
    // A close still under way would deactivate the screen just opened.
    _parts.coroutineManager->Stop(_closeCall);
  }
  // Cleared handles make PendingThanks report none.
  _coroutine = {};
  _closeCall = {};
}

void RateView::Close() {
  // Nothing can time the delay without a coroutine manager, so the screen closes at once.
  if (!_parts.coroutineManager) {
    BaseView::Close();
    return;
  }
  // A switch to the thank-you state still pending would otherwise restyle the panel while it
  // closes.
  _parts.coroutineManager->Stop(_coroutine);
  _coroutine = {};
  SetClosing(true);
  engine::Ref<RateView> self(this);
  // A repeated Close restarts the wait instead of leaving two calls pending.
  _parts.coroutineManager->Stop(_closeCall);
  _closeCall = _parts.coroutineManager->SetTimeout(RATE_MODAL_MOVE_SPEED, [self] {
    if (self) self->BaseView::Close();
  });
}

void RateView::Init() {
  // The size at opening is what SetThanksScreen later tweens the panel back to.
  if (_parts.bg) _startSizeDelta = _parts.bg->SizeDelta();
  RemoveStarListeners();  // an Open of an open screen adds no second listener
  for (int i = 0; i < 5; ++i) {
    engine::Toggle* star = _parts.star[i];
    if (!star) continue;
    // The cast relies on EStars counting from 1: index 2 gives 3, which SetStarts turns back into
    // three lit toggles.
    const auto stars = static_cast<EStars>(i + 1);
    star->onValueChanged.AddListener(*this, [this, stars](bool state) {
      if (!IsClosing() && IsActiveAndEnabled()) OnStarClick(stars, state);
    });
  }
}

void RateView::AddListeners() {
  if (_parts.rateLaterButton) Listen(*_parts.rateLaterButton, [this] { OnRateLater(); });
  if (_parts.continueButton) Listen(*_parts.continueButton, [this] { OnContinueButton(); });
  if (_parts.rateButton) Listen(*_parts.rateButton, [this] { OnRate(); });
}

void RateView::OnDisable() {
  BaseView::OnDisable();
  RemoveStarListeners();
}

void RateView::RemoveStarListeners() {
  for (engine::Toggle* star : _parts.star)
    if (star) star->onValueChanged.RemoveAllListeners();
}

void RateView::OnStarClick(EStars stars, bool state) {
  // The first tap is final: all toggles are locked and lose their listeners before the screen
  // changes.
  for (engine::Toggle* star : _parts.star)
    if (star) star->SetInteractable(false);
  RemoveStarListeners();
  if (_parts.hint) _parts.hint->SetActive(false);
  // A toggle switched off sends no event and leaves the other stars as they are, but its number
  // still picks the next screen.
  if (state) SetStarts(stars);
  if (stars == EStars::FIVE)
    SetRateScreen();
  else
    SetThanksScreen();
}

void RateView::SetStarts(EStars stars) {
  int on = 0;
  // A value outside the five cases leaves the count at 0, which would unlight every star.
  switch (stars) {
    case EStars::ONE:
    case EStars::TWO:
    case EStars::THREE:
    case EStars::FOUR:
    case EStars::FIVE:
      on = static_cast<int>(stars);
      break;
  }
  if (_parts.analyticsManager)
    _parts.analyticsManager->SendEvent("rate_modal_stars_" + std::to_string(on));
  // Four stars light indices 0 to 3 and clear index 4. Setting them without notification keeps
  // these writes from counting as taps.
  for (int i = 0; i < 5; ++i)
    if (_parts.star[i]) _parts.star[i]->SetIsOnWithoutNotify(i < on);
}

void RateView::SetRateScreen() {
  engine::Tweens& tweens = engine().tweens;
  if (engine::RectTransform* bg = _parts.bg) {
    tweens.Size(
        *bg, [bg] { return bg->SizeDelta(); }, [bg](engine::Vec2 v) { bg->SetSizeDelta(v); },
        RATE_PANEL_SIZE, ANIMATION_TIME);
  }
  if (_parts.content)
    tweens.MoveLocalY(_parts.content->transform(), RATE_CONTENT_Y, ANIMATION_TIME);
  // This move takes 2 s against 0.8 s for the others, so the panel is still travelling when
  // ShowRate begins.
  if (_parts.bg) tweens.MoveLocalY(_parts.bg->transform(), RATE_PANEL_Y, RATE_PANEL_MOVE_TIME);
  // This button's tween also times ShowRate; without the button, the rate button and text are not
  // slid in.
  if (_parts.rateLaterButton) {
    engine::Ref<RateView> self(this);
    tweens.MoveLocalY(_parts.rateLaterButton->transform(), RATE_LATER_Y, ANIMATION_TIME)
        .OnComplete([self] {
          if (self) self->ShowRate();
        });
  }
}

void RateView::ShowRate() {
  engine::Tweens& tweens = engine().tweens;
  if (_parts.rateButton)
    tweens.MoveLocalX(_parts.rateButton->transform(), BUTTON_SHOWN_X, ANIMATION_TIME);
  if (_parts.rateText)
    tweens.MoveLocalX(_parts.rateText->transform(), TEXT_SHOWN_X, ANIMATION_TIME);
}

void RateView::HideRate() {
  engine::Tweens& tweens = engine().tweens;
  if (_parts.rateButton)
    tweens.MoveLocalX(_parts.rateButton->transform(), RATE_BUTTON_HIDDEN_X, ANIMATION_TIME);
  if (_parts.rateText)
    tweens.MoveLocalX(_parts.rateText->transform(), RATE_TEXT_HIDDEN_X, ANIMATION_TIME);
}

void RateView::SetThanksScreen() {
  // When the delayed call leads here it has already fired, so its handle is dropped.
  _coroutine = {};
  // The tint belongs to the thanks sprite, so without that sprite the image keeps its colour too.
  if (_parts.rateImage && _parts.thanksSprite) {
    _parts.rateImage->SetSprite(_parts.thanksSprite);
    _parts.rateImage->SetColor(_parts.thanksColor);
  }
  if (_parts.stars) _parts.stars->SetActive(false);
  if (_parts.title) {
    _parts.title->SetText("Thanks!");
    _parts.title->SetAlignment(engine::TextAlign::Center);
    _parts.title->SetVerticalAlignment(engine::TextVAlign::Middle);
  }
  HideRate();
  engine::Tweens& tweens = engine().tweens;
  if (engine::RectTransform* bg = _parts.bg) {
    tweens.Size(
        *bg, [bg] { return bg->SizeDelta(); }, [bg](engine::Vec2 v) { bg->SetSizeDelta(v); },
        _startSizeDelta, ANIMATION_TIME);
  }
  if (_parts.content) tweens.MoveLocalY(_parts.content->transform(), 0.0f, ANIMATION_TIME);
  if (_parts.bg) tweens.MoveLocalY(_parts.bg->transform(), THANKS_PANEL_Y, ANIMATION_TIME);
  if (_parts.rateLaterButton) {
    engine::Ref<RateView> self(this);
    // ShowThanks hangs on this tween's completion, so the continue button arrives only after the
    // panel has settled.
    tweens.MoveLocalY(_parts.rateLaterButton->transform(), THANKS_LATER_Y, ANIMATION_TIME)
        .OnComplete([self] {
          if (self) self->ShowThanks();
        });
    // Hidden at once, while its tween still runs.
    _parts.rateLaterButton->gameObject().SetActive(false);
  }
}

void RateView::ShowThanks() {
  engine::Tweens& tweens = engine().tweens;
  if (_parts.continueButton)
    tweens.MoveLocalX(_parts.continueButton->transform(), BUTTON_SHOWN_X, ANIMATION_TIME);
  if (_parts.thankText)
    tweens.MoveLocalX(_parts.thankText->transform(), TEXT_SHOWN_X, ANIMATION_TIME);
}

void RateView::OnRate() {
  if (_parts.iarManager) _parts.iarManager->ShowRatePopup();
  // Without a coroutine manager the popup is still requested, but the panel stays on the offer.
  if (!_parts.coroutineManager) return;
  // Another tap restarts the 2 s wait, so only one switch is ever pending.
  _parts.coroutineManager->Stop(_coroutine);
  engine::Ref<RateView> self(this);
  _coroutine = _parts.coroutineManager->SetTimeout(THANKS_SWITCH_DELAY, [self] {
    if (self) self->SetThanksScreen();
  });
}

}  // namespace salvo
