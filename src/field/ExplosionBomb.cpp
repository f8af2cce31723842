/*
 * Supplies the rocking sequence for the waiting icon, and on Play swaps that icon for a pulse that
 * scales up and is then switched off.
 */
#include "field/ExplosionBomb.h"

#include "engine/Engine.h"

namespace salvo {

void ExplosionBomb::StartDefaultAnimation() {
  LoopIconAnimation(
      [](engine::Tweens& tweens, engine::TweenSequence& sequence, engine::Transform& icon) {
        // The last leg returns to 0, so a repeat starts from the upright pose.
        sequence.Append(tweens.RotateLocal(icon, 15.0f, 0.5f).SetEase(engine::Ease::Linear))
            .Append(tweens.RotateLocal(icon, -15.0f, 0.5f).SetEase(engine::Ease::Linear))
            .Append(tweens.RotateLocal(icon, 0.0f, 0.5f).SetEase(engine::Ease::Linear));
      });
}

void ExplosionBomb::Play() {
  SetIconVisible(false);
  if (!_pulse) return;
  engine::GameObject& pulse = _pulse->gameObject();
  pulse.SetActive(true);
  // The callback holds a Ref because the pulse may be destroyed before the tween ends.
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
