#include "field/BaseExplosion.h"

#include "engine/Engine.h"

namespace salvo {

void BaseExplosion::SetIconVisible(bool visible) {
  if (_icon) _icon->gameObject().SetActive(visible);
}

void BaseExplosion::StartDefaultAnimation() {
  SetIconVisible(true);
  if (!_icon) return;
  _sequence.Kill();
  engine::Tweens& tweens = engine().tweens;
  engine::Transform& icon = _icon->transform();
  engine::TweenSequence sequence = tweens.Sequence();
  sequence.Append(tweens.Scale(icon, 1.2f, 0.5f).SetEase(engine::Ease::Linear))
      .Append(tweens.Scale(icon, 1.0f, 0.5f).SetEase(engine::Ease::Linear));
  sequence.SetLoops(-1, engine::LoopType::Restart).SetUnscaled().SetLink(_icon->gameObject());
  _sequence = sequence;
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
