/*
 * Plays two endless tween loops, one lifting the hand and one swelling the button. Play ends a
 * running hint before it starts anew, and End kills both loops and restores the fixed rest values,
 * so each start begins from the same pose. Hiding and disabling both go through End.
 */
#include "field/StopBallsHintView.h"

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"

namespace salvo {

void StopBallsHintView::Show() {
  if (_container) _container->SetActive(true);
  Play();
}

void StopBallsHintView::Hide() {
  End();
  if (_container) _container->SetActive(false);
}

void StopBallsHintView::Play() {
  if (_isPlaying) End();
  engine::Tweens& tweens = engine().tweens;
  if (_hand) {
    _handSequence = tweens.Sequence();
    // The hand goes from y = -0.2 up to -0.05 and back, 0.5 s each way.
    _handSequence
        .Append(tweens.MoveLocalY(*_hand, _handLocalPosition.y + HAND_RISE, HALF_PERIOD)
                    .SetEase(engine::Ease::Linear))
        .Append(tweens.MoveLocalY(*_hand, _handLocalPosition.y, HALF_PERIOD)
                    .SetEase(engine::Ease::Linear));
    _handSequence.SetLoops(-1, engine::LoopType::Restart).SetUnscaled().SetLink(*this);
  }
  if (_button) {
    // Grows from 0.8 to 0.9 on both axes, with the hand's timing, so the two stay in step.
    const engine::Vec2 grown = _buttonLocalScale + engine::Vec2{BUTTON_GROW, BUTTON_GROW};
    _buttonSequence = tweens.Sequence();
    _buttonSequence.Append(tweens.Scale(*_button, grown, HALF_PERIOD).SetEase(engine::Ease::Linear))
        .Append(
            tweens.Scale(*_button, _buttonLocalScale, HALF_PERIOD).SetEase(engine::Ease::Linear));
    _buttonSequence.SetLoops(-1, engine::LoopType::Restart).SetUnscaled().SetLink(*this);
  }
  _isPlaying = true;
}

void StopBallsHintView::End() {
  if (_handSequence) {
    _handSequence.Kill();
    _handSequence = {};
  }
  if (_buttonSequence) {
    _buttonSequence.Kill();
    _buttonSequence = {};
  }
  // A loop can be cut off halfway, so the rest pose is set by hand.
  if (_hand) _hand->SetLocalPosition(_handLocalPosition);
  if (_button) _button->SetLocalScale(_buttonLocalScale);
  _isPlaying = false;
}

void StopBallsHintView::OnDisable() {
  End();
}

}  // namespace salvo
