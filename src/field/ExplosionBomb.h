#pragma once

#include "field/BaseExplosion.h"

namespace salvo {

// The marker of the radius brick: the icon rocks while it waits, and a ring bursts out when
// the brick breaks.
class ExplosionBomb : public BaseExplosion {
 public:
  static constexpr float PULSE_SCALE = 0.4f;
  static constexpr float PULSE_TIME = 0.5f;

  void SetPulse(engine::SpriteRenderer* pulse) { _pulse = pulse; }
  engine::SpriteRenderer* Pulse() const { return _pulse.Get(); }

  void Play() override;
  void Stop() override;
  void StartDefaultAnimation() override;

 private:
  engine::Ref<engine::SpriteRenderer> _pulse;
};

}  // namespace salvo
