#pragma once

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace salvo {

// Plays its particle burst once when it appears and removes its object when the particles
// are gone.
class OneShotEffect : public engine::Component {
 public:
  void Setup(engine::ParticleSystem* particles, float lifetime) {
    _particles = particles;
    _lifetime = lifetime;
  }

  void Start() override {
    if (engine::ParticleSystem* p = _particles.Get()) p->Play();
  }
  void Update() override;

 private:
  engine::Ref<engine::ParticleSystem> _particles;
  float _lifetime = 1.0f;
  float _age = 0.0f;
};

}  // namespace salvo
