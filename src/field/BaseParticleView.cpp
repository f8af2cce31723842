#include "field/BaseParticleView.h"

namespace salvo {

float BaseParticleView::DestroyTime() const {
  if (_particleSystemDestroySystems.empty()) return 0.0f;
  const engine::ParticleSystem* first = _particleSystemDestroySystems.front().Get();
  return first ? first->Lifetime().max : 0.0f;
}

void BaseParticleView::SetupHitParticles(const Material& material) {
  SetupParticles(_particleSystemHitSystems, material);
}

void BaseParticleView::SetupDestroyParticles(const Material& material) {
  SetupParticles(_particleSystemDestroySystems, material);
}

void BaseParticleView::SetupParticles(const ParticleSystems& systems, const Material& material) {
  for (const auto& system : systems)
    if (system) material.ApplyTo(*system);
}

void BaseParticleView::PlayHitEffect(const Material& material, bool updateMaterial) {
  Play(_particleSystemHitSystems, material, updateMaterial);
}

void BaseParticleView::PlayDestroyEffect(const Material& material, bool updateMaterial) {
  Play(_particleSystemDestroySystems, material, updateMaterial);
}

void BaseParticleView::Play(const ParticleSystems& systems, const Material& material,
                            bool updateMaterial) {
  for (const auto& ref : systems) {
    engine::ParticleSystem* system = ref.Get();
    if (!system) continue;
    if (updateMaterial) material.ApplyTo(*system);
    system->Play();
  }
}

}  // namespace salvo
