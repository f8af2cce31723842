/*
 * Runs a looping swipe hint as two independent tween sequences that share one playing flag. Play
 * reads the current pose as the centre of the swing, remembers it, and builds a loop for whichever
 * of the two transforms is set. End kills both loops and leaves the objects where they are, and
 * disabling the component goes through End too.
 */
#include "screens/AimHintView.h"

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"

namespace salvo {

void AimHintView::Show() {
  if (_container) _container->SetActive(true);
}

void AimHintView::Hide() {
  if (_container) _container->SetActive(false);
}

void AimHintView::Play() {
  if (_isPlaying) {
    // Restarting mid-swing would shift the swing's centre.
    End();
    // Only x is put back, because the loop drives nothing else; the current y is kept.
    if (_hand) {
      engine::Vec2 p = _hand->Position();
      _hand->SetPosition({_handStartX, p.y});
    }
    if (_aim) _aim->SetLocalRotation(_aimStartAngle);
  }
  engine::Tweens& tweens = engine().tweens;
  const auto linear = engine::Ease::Linear;
  if (_hand) {
    const float x = _hand->Position().x;
    _handStartX = x;
    // Despite the field names, _aimSequence moves the hand and _handSequence turns the aim.
    _aimSequence = tweens.Sequence();
    // From x = 100 the hand goes to 121, then 79, then back to 100 in 1.5 seconds. Ending on the
    // start value lets the Restart loop begin again without a jump.
    _aimSequence.Append(tweens.MoveX(*_hand, x + HAND_SWIPE, STEP_TIME).SetEase(linear))
        .Append(tweens.MoveX(*_hand, x - HAND_SWIPE, STEP_TIME).SetEase(linear))
        .Append(tweens.MoveX(*_hand, x, STEP_TIME).SetEase(linear));
    _aimSequence.SetLoops(-1, engine::LoopType::Restart).SetUnscaled().SetLink(*this);
  }
  if (_aim) {
    const float angle = _aim->LocalRotation();
    _aimStartAngle = angle;
    _handSequence = tweens.Sequence();
    _handSequence.Append(tweens.RotateLocal(*_aim, angle + AIM_SWING, STEP_TIME).SetEase(linear))
        .Append(tweens.RotateLocal(*_aim, angle - AIM_SWING, STEP_TIME).SetEase(linear))
        .Append(tweens.RotateLocal(*_aim, angle, STEP_TIME).SetEase(linear));
    _handSequence.SetLoops(-1, engine::LoopType::Restart).SetUnscaled().SetLink(*this);
  }
  _isPlaying = true;
}

void AimHintView::End() {
  if (_aimSequence) {
    _aimSequence.Kill();
    _aimSequence = {};
  }
  if (_handSequence) {
    _handSequence.Kill();
    _handSequence = {};
  }
  _isPlaying = false;
}

void AimHintView::OnDisable() {
  End();
}

}  // namespace salvo
