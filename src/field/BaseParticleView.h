#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "field/Material.h"

namespace salvo {

// Plays a brick's hit and break particles, tinted with the material of its current style,
// with two small touches of its own: the drawn brick squashes for a moment on a hit, and a
// pale flash swells and fades where it breaks. Both run in Update on plain numbers: nothing is
// allocated per hit.
class BaseParticleView : public engine::Component {
 public:
  using ParticleSystems = std::vector<engine::Ref<engine::ParticleSystem>>;

  static constexpr float SQUASH_TIME = 0.14f;
  static constexpr float SQUASH_DEPTH = 0.12f;  // how much shorter the brick gets
  static constexpr float POP_TIME = 0.18f;
  static constexpr float POP_GROWTH = 0.45f;  // how much wider the flash gets as it fades

  void SetParticleSystemHitSystems(ParticleSystems systems) {
    _particleSystemHitSystems = std::move(systems);
  }
  void SetParticleSystemDestroySystems(ParticleSystems systems) {
    _particleSystemDestroySystems = std::move(systems);
  }
  // The drawn part of the brick that squashes (the collider keeps its size) and the flash
  // shown on a break; either may be absent.
  void SetHitSquash(engine::Transform* body) { _hitSquash = body; }
  void SetBreakPop(engine::SpriteRenderer* pop) { _breakPop = pop; }
  engine::Transform* HitSquash() const { return _hitSquash; }
  engine::SpriteRenderer* BreakPop() const { return _breakPop; }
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

  void Update() override;

 protected:
  static void Play(const ParticleSystems& systems, const Material& material, bool updateMaterial);
  // Starts the break flash in `color`.
  void StartPop(engine::Color color);

  ParticleSystems _particleSystemHitSystems;
  ParticleSystems _particleSystemDestroySystems;

 private:
  engine::Transform* _hitSquash = nullptr;
  engine::SpriteRenderer* _breakPop = nullptr;
  double _squashStart = 0.0;
  double _popStart = 0.0;
  bool _squashing = false;
  bool _popping = false;
};

}  // namespace salvo
