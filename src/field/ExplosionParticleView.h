#pragma once

#include "field/BaseParticleView.h"

namespace salvo {

// The particle view of special bricks: their break burst keeps the template's own colours;
// only the hit particles follow the style.
class ExplosionParticleView : public BaseParticleView {
 public:
  void PlayDestroyEffect(const Material& material, bool updateMaterial) override;
  void SetupParticles(const ParticleSystems& systems, const Material& material) override;
};

}  // namespace salvo
