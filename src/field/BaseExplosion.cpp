/*
 * Runs the looping icon tween of a brick marker. StartDefaultAnimation hands its steps to
 * LoopIconAnimation, which keeps the sequence in _sequence so that EndWarningFrame can kill it
 * later; disabling the component takes that same path. Play hides the icon without killing the
 * sequence itself.
 */
#include "field/BaseExplosion.h"

#include "engine/Engine.h"

namespace salvo {

void BaseExplosion::SetIconVisible(bool visible) {
  if (_icon) _icon->gameObject().SetActive(visible);
}

void BaseExplosion::LoopIconAnimation(
    const std::function<void(engine::Tweens&, engine::TweenSequence&, engine::Transform&)>&
        append) {
  SetIconVisible(true);
  if (!_icon) return;
  // A repeated start would otherwise leave two loops scaling the same icon.
  _sequence.Kill();
  engine::Tweens& tweens = engine().tweens;
  engine::TweenSequence sequence = tweens.Sequence();
  append(tweens, sequence, _icon->transform());
  sequence.SetLoops(-1, engine::LoopType::Restart).SetUnscaled().SetLink(_icon->gameObject());
  _sequence = sequence;
}

void BaseExplosion::StartDefaultAnimation() {
  LoopIconAnimation(
      [](engine::Tweens& tweens, engine::TweenSequence& sequence, engine::Transform& icon) {
        sequence.Append(tweens.Scale(icon, 1.2f, 0.5f).SetEase(engine::Ease::Linear))
            .Append(tweens.Scale(icon, 1.0f, 0.5f).SetEase(engine::Ease::Linear));
      });
}

void BaseExplosion::Play() {
  SetIconVisible(false);
}

void BaseExplosion::Stop() {}

void BaseExplosion::EndWarningFrame() {
  _sequence.Kill();
  _sequence = {};
  SetIconVisible(false);
}

void BaseExplosion::OnDisable() {
  EndWarningFrame();
}

}  // namespace salvo
