#include "field/ExplosionBomb.h"

#include "engine/Engine.h"

namespace salvo {

void ExplosionBomb::StartDefaultAnimation() {
  SetIconVisible(true);
  if (!_icon) return;
  _sequence.Kill();
  engine::Tweens& tweens = engine().tweens;
  engine::Transform& icon = _icon->transform();
  engine::TweenSequence sequence = tweens.Sequence();
  sequence.Append(tweens.RotateLocal(icon, 15.0f, 0.5f).SetEase(engine::Ease::Linear))
      .Append(tweens.RotateLocal(icon, -15.0f, 0.5f).SetEase(engine::Ease::Linear))
      .Append(tweens.RotateLocal(icon, 0.0f, 0.5f).SetEase(engine::Ease::Linear));
  sequence.SetLoops(-1, engine::LoopType::Restart).SetUnscaled().SetLink(_icon->gameObject());
  _sequence = sequence;
}

void ExplosionBomb::Play() {
  SetIconVisible(false);
  if (!_pulse) return;
  engine::GameObject& pulse = _pulse->gameObject();
  pulse.SetActive(true);
  engine::Ref<engine::GameObject> pulseRef(pulse);
  engine()
      .tweens.Scale(pulse.transform(), PULSE_SCALE, PULSE_TIME)
      .SetEase(engine::Ease::Linear)
      .SetUnscaled()
      .OnComplete([pulseRef] {
        if (pulseRef) pulseRef->SetActive(false);
      });
}

void ExplosionBomb::Stop() {}

}  // namespace salvo
