/*
 * Fills in the level-lost screen for the reason of the loss and passes taps on its two buttons out
 * as events. SetFailVariant picks the texts, shows the matching icons and sets their heights, then
 * CentreCaption moves icons and caption sideways as one group. The first step keeps each icon's x
 * and the second keeps its y, so neither undoes the other. Labels, buttons and icons are tested
 * before use.
 */
#include "screens/FailView.h"

#include <algorithm>

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace salvo {

void FailView::AddListeners() {
  if (_restartButton) Listen(*_restartButton, [this] { OnRestart.Invoke(); });
  if (_freeContinueButton) Listen(*_freeContinueButton, [this] { OnFreeContinue.Invoke(); });
}

void FailView::CanRestart(bool state) {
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
  // With both reasons the platform icon goes to y 24 and the steps icon to y -24; a lone icon sits
  // at 0.
  const float offset = steps && platform ? ICON_LINE_OFFSET : 0.0f;
  auto place = [](engine::RectTransform* icon, bool shown, float y) {
    if (!icon) return;
    icon->gameObject().SetActive(shown);
    icon->SetAnchoredPosition({icon->AnchoredPosition().x, y});
  };
  place(_platformIcon, platform, offset);
  place(_stepsIcon, steps, -offset);
  CentreCaption(FailButtonText(lostVariant));
}

void FailView::CentreCaption(std::string_view caption) {
  if (!_captionWidth || !_failButtonText || !_platformIcon) return;
  float widest = 0.0f;
  // Measures the lines one by one. "Move down platform\nGet +5 steps" has 31 bytes: the first line
  // is 0 to 18, the second 19 to 31, and start = 32 ends the loop.
  for (size_t start = 0; start <= caption.size();) {
    size_t end = caption.find('\n', start);
    if (end == std::string_view::npos) end = caption.size();
    widest = std::max(widest, _captionWidth(caption.substr(start, end - start)));
    start = end + 1;
  }
  const float icon = _platformIcon->SizeDelta().x;
  // Half the group's width left of the middle. An icon 40 wide and a line of 138 make 200 with the
  // gap: left is -100, the icons' centres are at -80 and the text starts at -38.
  const float left = -(icon + CAPTION_GAP + widest) * 0.5f;
  for (engine::RectTransform* each : {_platformIcon, _stepsIcon})
    if (each) each->SetAnchoredPosition({left + icon * 0.5f, each->AnchoredPosition().y});
  // The caption's lines start together after the icons.
  engine::RectTransform& box = _failButtonText->rectTransform();
  _failButtonText->SetAlignment(engine::TextAlign::Left);
  box.SetAnchoredPosition(
      {left + icon + CAPTION_GAP + box.SizeDelta().x * 0.5f, box.AnchoredPosition().y});
}

}  // namespace salvo
