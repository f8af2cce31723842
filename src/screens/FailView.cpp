/*
 * Shows the reason for a loss and passes the player's choice on as events. SetFailVariant picks
 * the title, the caption and the icons from the same reason, so the three must be changed
 * together; parts that were not set are skipped.
 */
#include "screens/FailView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace salvo {

void FailView::AddListeners() {
  if (_restartButton) Listen(*_restartButton, [this] { OnRestart.Invoke(); });
  if (_freeContinueButton) Listen(*_freeContinueButton, [this] { OnFreeContinue.Invoke(); });
}

void FailView::CanRestart(bool state) {
  // Only the object's visibility changes; the listener is registered in AddListeners whether or
  // not the button is shown.
  if (_restartButton) _restartButton->gameObject().SetActive(state);
}

void FailView::SetLevelNumber(int value) {
  if (_levelNumber) _levelNumber->SetText("Level " + std::to_string(value));
}

std::string_view FailView::FailTitle(ELostVariant lostVariant) {
  switch (lostVariant) {
    case ELostVariant::BOTTOM_PANEL:
      return "Game over";
    case ELostVariant::FINISHED_STEPS:
      return "You're out of steps";
    // Covers the loss for both reasons at once, as well as any value not named above.
    default:
      return "Game over\nYou're out of steps";
  }
}

std::string_view FailView::FailButtonText(ELostVariant lostVariant) {
  switch (lostVariant) {
    case ELostVariant::BOTTOM_PANEL:
      return "Move down platform";
    case ELostVariant::FINISHED_STEPS:
      return "Get +5 steps";
    default:
      // The platform line comes first, matching the positive offset its icon gets in
      // SetFailVariant.
      return "Move down platform\nGet +5 steps";
  }
}

void FailView::SetFailVariant(ELostVariant lostVariant) {
  if (_failTitle) _failTitle->SetText(std::string(FailTitle(lostVariant)));
  if (_continueText) _continueText->SetText(std::string(CONTINUE_QUESTION));
  if (_failButtonText) _failButtonText->SetText(std::string(FailButtonText(lostVariant)));
  const bool steps = lostVariant == ELostVariant::FINISHED_STEPS ||
                     lostVariant == ELostVariant::BOTTOM_PANEL_AND_FINISHED_STEPS;
  const bool platform = lostVariant != ELostVariant::FINISHED_STEPS;
  // With both reasons the platform icon sits at y = 24 and the steps icon at -24. With one reason
  // the caption has a single line and its icon stays at 0.
  const float offset = steps && platform ? ICON_LINE_OFFSET : 0.0f;
  auto place = [](engine::RectTransform* icon, bool shown, float y) {
    if (!icon) return;
    icon->gameObject().SetActive(shown);
    // The layout's x is kept, and y is set rather than added to, so repeated calls do not make the
    // icons drift.
    icon->SetAnchoredPosition({icon->AnchoredPosition().x, y});
  };
  place(_platformIcon, platform, offset);
  place(_stepsIcon, steps, -offset);
}

}  // namespace salvo
