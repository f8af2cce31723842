/*
 * Plays the destroy systems with a fixed false in place of the caller's flag, and pops in the
 * material's colour.
 */
#include "field/ExplosionParticleView.h"

namespace salvo {

void ExplosionParticleView::PlayDestroyEffect(const Material& material, bool /*updateMaterial*/) {
  Play(_particleSystemDestroySystems, material, false);
  StartPop(material.color);
}

void ExplosionParticleView::SetupParticles(const ParticleSystems& /*systems*/,
                                           const Material& /*material*/) {}

}  // namespace salvo
