#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "field/Material.h"

namespace salvo {

// Plays a brick's hit and break particles, tinted with the material of its current style.
class BaseParticleView : public engine::Component {
 public:
  using ParticleSystems = std::vector<engine::Ref<engine::ParticleSystem>>;

  void SetParticleSystemHitSystems(ParticleSystems systems) {
    _particleSystemHitSystems = std::move(systems);
  }
  void SetParticleSystemDestroySystems(ParticleSystems systems) {
    _particleSystemDestroySystems = std::move(systems);
  }
  const ParticleSystems& ParticleSystemHitSystems() const { return _particleSystemHitSystems; }
  const ParticleSystems& ParticleSystemDestroySystems() const {
    return _particleSystemDestroySystems;
  }

  // Seconds a broken brick waits for its break particles: the longest start lifetime of the
  // first break system (0 when the template has none, which is a content error).
  float DestroyTime() const;

  void SetupHitParticles(const Material& material);
  void SetupDestroyParticles(const Material& material);
  void PlayHitEffect(const Material& material, bool updateMaterial);

  virtual void PlayDestroyEffect(const Material& material, bool updateMaterial);
  virtual void SetupParticles(const ParticleSystems& systems, const Material& material);

 protected:
  static void Play(const ParticleSystems& systems, const Material& material, bool updateMaterial);

  ParticleSystems _particleSystemHitSystems;
  ParticleSystems _particleSystemDestroySystems;
};

}  // namespace salvo
