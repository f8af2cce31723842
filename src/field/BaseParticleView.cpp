/*
 * Turns a hit or a break into particle bursts plus a short change of scale. Both play calls start
 * their particle systems, then note the game time and raise a flag. Update turns the time since
 * that mark into a progress t from 0 to 1 and lowers the flag at the end. A break also cancels a
 * squash still running.
 */
#include "field/BaseParticleView.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace salvo {

float BaseParticleView::DestroyTime() const {
  if (_particleSystemDestroySystems.empty()) return 0.0f;
  // Only the first system counts; if it is gone, the result is 0 as well.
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
  if (_hitSquash) {
    // A second hit during a squash restarts it from t = 0.
    _squashStart = engine().time.GameTime();
    _squashing = true;
  }
}

void BaseParticleView::PlayDestroyEffect(const Material& material, bool updateMaterial) {
  Play(_particleSystemDestroySystems, material, updateMaterial);
  StartPop(material.color);
}

void BaseParticleView::StartPop(engine::Color color) {
  if (!_breakPop) return;
  _breakPop->SetColor(engine::Color::Lerp(color, engine::Color::White(), 0.5f));
  // The last flash ended swollen, since Update hides it without resetting its scale.
  _breakPop->transform().SetLocalScale({1.0f, 1.0f});
  _breakPop->gameObject().SetActive(true);
  _popStart = engine().time.GameTime();
  _popping = true;
  // The flash outlives the squash: a brick that breaks does not stay squashed.
  _squashing = false;
  if (_hitSquash) _hitSquash->SetLocalScale({1.0f, 1.0f});
}

void BaseParticleView::Update() {
  if (!_squashing && !_popping) return;
  const double now = engine().time.GameTime();
  if (_squashing) {
    const float t = static_cast<float>((now - _squashStart) / SQUASH_TIME);
    if (t >= 1.0f || !_hitSquash) {
      _squashing = false;
      if (_hitSquash) _hitSquash->SetLocalScale({1.0f, 1.0f});
    } else {
      // Down fast, back with a little spring.
      const float k = std::sin(engine::kPi * t) * (1.0f - 0.35f * t);
      // k is 0 at both ends, so the scale never jumps. At t = 0.5, k is 0.825: about 1.05 wide and
      // 0.90 tall.
      _hitSquash->SetLocalScale({1.0f + SQUASH_DEPTH * 0.5f * k, 1.0f - SQUASH_DEPTH * k});
    }
  }
  if (_popping) {
    const float t = static_cast<float>((now - _popStart) / POP_TIME);
    if (t >= 1.0f || !_breakPop) {
      _popping = false;
      if (_breakPop) _breakPop->gameObject().SetActive(false);
    } else {
      // Growth is quick at first, then slows: t = 0.5 already gives about 1.34 of the final 1.45.
      const float grow = 1.0f + POP_GROWTH * (1.0f - (1.0f - t) * (1.0f - t));
      _breakPop->transform().SetLocalScale({grow, grow});
      _breakPop->SetAlpha(0.85f * (1.0f - t));
    }
  }
}

void BaseParticleView::Play(const ParticleSystems& systems, const Material& material,
                            bool updateMaterial) {
  for (const auto& ref : systems) {
    engine::ParticleSystem* system = ref.Get();
    if (!system) continue;
    // Without updateMaterial the system plays with the look it was last given, for example by
    // SetupHitParticles.
    if (updateMaterial) material.ApplyTo(*system);
    system->Play();
  }
}

}  // namespace salvo
