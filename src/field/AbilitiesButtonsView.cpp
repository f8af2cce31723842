/*
 * Runs the row of ability buttons and forwards the stop-balls tap. Enabling the view gathers the
 * buttons into one list and hooks up their handlers, so the buttons have to be set before that. A
 * press shrinks its button to nothing and only then raises the ability event. Separately, every
 * late update places the row from the start heights stored when the panel was set.
 */
#include "field/AbilitiesButtonsView.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"
#include "field/SpriteButton.h"
#include "field/StopBallsHintView.h"

namespace salvo {

void AbilitiesButtonsView::SetButtons(SpriteButton* bomb, SpriteButton* lineDown,
                                      SpriteButton* devideNumbers,
                                      SpriteButton* increaseBallsAmount) {
  _bomb = bomb;
  _lineDown = lineDown;
  _devideNumbers = devideNumbers;
  _increaseBallsAmount = increaseBallsAmount;
}

engine::GameObject* AbilitiesButtonsView::StopBallsGameObject() const {
  return _stopBalls ? &_stopBalls->gameObject() : nullptr;
}

void AbilitiesButtonsView::OnEnable() {
  _abilitiesButtons = {_bomb, _lineDown, _devideNumbers, _increaseBallsAmount};
  // Paired with the button list by index, so both must keep the same order; a missing button
  // leaves a null slot and the later pairs still line up.
  const EAbility abilities[] = {EAbility::BOMB, EAbility::LINE_DOWN, EAbility::DEVIDE_NUMBER_TWICE,
                                EAbility::INCREASE_BALLS_PLUS_50};
  for (size_t i = 0; i < _abilitiesButtons.size(); ++i) {
    SpriteButton* button = _abilitiesButtons[i];
    if (!button) continue;
    const EAbility ability = abilities[i];
    button->OnMouseDownE.Add(
        engine::HandlerId::Key(this, static_cast<unsigned>(i)), *this,
        [this, ability](engine::Transform& t) { OnAbilityButton(ability, t); });
  }
  if (_stopBalls) _stopBalls->onClick.AddListener(*this, [this] { OnStopBalls.Invoke(); });
}

void AbilitiesButtonsView::OnDisable() {
  for (SpriteButton* button : _abilitiesButtons)
    if (button) button->OnMouseDownE.Clear();
  if (_stopBalls) _stopBalls->onClick.RemoveAllListeners();
}

void AbilitiesButtonsView::Show() {
  KillShowTweens();
  // One handle per slot, null buttons included, so that a tap can find its button's tween by the
  // same index.
  _showTweens.resize(_abilitiesButtons.size());
  for (size_t i = 0; i < _abilitiesButtons.size(); ++i) {
    SpriteButton* button = _abilitiesButtons[i];
    if (!button) continue;
    engine::Transform& t = button->transform();
    t.SetLocalScale({0.0f, 0.0f});
    button->gameObject().SetActive(true);
    _showTweens[i] = engine().tweens.Scale(t, SHOWN_SCALE, SHOW_TIME);
  }
}

void AbilitiesButtonsView::Hide() {
  KillShowTweens();
  for (SpriteButton* button : _abilitiesButtons)
    if (button) button->gameObject().SetActive(false);
}

void AbilitiesButtonsView::KillShowTweens() {
  for (engine::TweenHandle& tween : _showTweens)
    tween.Kill();
  _showTweens.clear();
}

void AbilitiesButtonsView::OnAbilityButton(EAbility ability, engine::Transform& button) {
  // A tap during the pop-in takes over the button's scale.
  for (size_t i = 0; i < _abilitiesButtons.size() && i < _showTweens.size(); ++i)
    if (_abilitiesButtons[i] && &_abilitiesButtons[i]->transform() == &button)
      _showTweens[i].Kill();
  engine::Tweens& tweens = engine().tweens;
  engine::TweenSequence sequence = tweens.Sequence();
  sequence.Append(tweens.Scale(button, 1.0f, PRESS_STEP_TIME).SetEase(engine::Ease::Linear))
      .Append(tweens.Scale(button, 0.0f, PRESS_STEP_TIME).SetEase(engine::Ease::Linear));
  sequence.SetLink(*this);
  // The first press to finish ends whichever press is held then: one ability per tap burst.
  sequence.OnComplete([this, ability] {
    if (_sequence) _sequence.Kill();
    // Emptied before the event, so that handlers already see IsPressPlaying() as false.
    _sequence = {};
    OnAbility.Invoke(ability);
  });
  _sequence = sequence;
}

void AbilitiesButtonsView::SetFollowPanel(const engine::Transform* panel) {
  _panel = panel;
  if (!panel) return;
  _panelStartY = panel->Position().y;
  _rowStart = transform().Position();
}

void AbilitiesButtonsView::ShiftFollowStart(float y) {
  // Moving both starts by the same amount keeps the row's offset from the panel.
  _panelStartY += y;
  _rowStart.y += y;
}

void AbilitiesButtonsView::FollowPanel() {
  if (!_panel) return;
  // With a start of -4, a panel at -3.5 lifts the row by 0.5, and one at -4.5 gives 0.
  const float rise = std::max(0.0f, _panel->Position().y - _panelStartY);
  transform().SetPosition({_rowStart.x, _rowStart.y + rise});
}

void AbilitiesButtonsView::LateUpdate() {
  FollowPanel();
}

}  // namespace salvo
