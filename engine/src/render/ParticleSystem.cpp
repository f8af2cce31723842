/*
 * Emits, moves and draws short-lived sprites from a fixed pool. The first live_ slots of
 * particles_ are the live ones: Emit appends there, Simulate removes by moving the last one down,
 * and Draw walks the same range. Update runs the simulation once per call and can destroy the
 * owner after the last particle has died.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Each system gets its own sequence, the same on every run.
std::uint32_t NextSeed() {
  static std::uint32_t seed = 0x9E3779B9u;
  seed += 0x6D2B79F5u;
  // The xorshift in Random01 would stay at zero for ever, so a zero seed is replaced.
  return seed ? seed : 1u;
}
}  // namespace

ParticleSystem::ParticleSystem(int maxParticles) : rng_(NextSeed()) {
  SetMaxParticles(maxParticles);
}

void ParticleSystem::SetMaxParticles(int count) {
  particles_.assign(static_cast<size_t>(count < 1 ? 1 : count), Particle{});
  live_ = 0;
}

float ParticleSystem::Random01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Awake() {
  if (playOnAwake_) Play();
}

void ParticleSystem::Emit(int count) {
  Vec2 origin = transform().Position();
  for (int k = 0; k < count && live_ < static_cast<int>(particles_.size()); ++k) {
    Particle& p = particles_[static_cast<size_t>(live_++)];
    float dir = (angle_ + (Random01() - 0.5f) * spread_) * kDeg2Rad;
    Vec2 unit{std::cos(dir), std::sin(dir)};
    float offsetAngle = Random01() * 2.0f * kPi;
    // The square root spreads particles evenly over the disc; a draw of 0.25 lands at half the
    // radius, which holds a quarter of the area.
    float offset = shapeRadius_ * std::sqrt(Random01());
    p.position = origin + Vec2{std::cos(offsetAngle), std::sin(offsetAngle)} * offset;
    p.velocity = unit * RandomIn(speed_);
    p.age = 0.0f;
    // Draw divides by lifetime, so it is kept above zero.
    p.lifetime = std::max(RandomIn(lifetime_), 1e-4f);
    p.size = RandomIn(startSize_);
  }
  if (count > 0) emitted_ = true;
}

void ParticleSystem::Clear() {
  live_ = 0;
}

void ParticleSystem::Simulate(float dt) {
  for (int i = 0; i < live_;) {
    Particle& p = particles_[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = particles_[static_cast<size_t>(--live_)];  // swap-remove: order does not matter
      // i stays put, so the particle moved in is aged in this step too.
      continue;
    }
    p.velocity += gravity_ * dt;
    p.position += p.velocity * dt;
    ++i;
  }
}

void ParticleSystem::Update() {
  Simulate(engine().time.DeltaTime());
  // emitted_ keeps a system that has not emitted yet from being destroyed.
  if (destroyWhenDone_ && emitted_ && live_ == 0 && !gameObject().IsDestroying())
    scene().Destroy(&gameObject());
}

void ParticleSystem::Draw(Painter& painter, const Camera& camera) {
  float ppu = camera.TargetPixelsPerUnit();
  for (int i = 0; i < live_; ++i) {
    const Particle& p = particles_[static_cast<size_t>(i)];
    float t = Clamp01(p.age / p.lifetime);
    Color c = Color::Lerp(startColor_, endColor_, t);
    if (c.a <= 0.0f) continue;
    float half = p.size * Lerp(1.0f, endSizeScale_, t) * ppu * 0.5f;
    if (half <= 0.0f) continue;
    Vec2 at = camera.WorldToTargetPoint(p.position);
    const Vec2 corners[4] = {{at.x - half, at.y - half},
                             {at.x + half, at.y - half},
                             {at.x + half, at.y + half},
                             {at.x - half, at.y + half}};
    painter.DrawQuad(sprite_, corners, c);
  }
}

}  // namespace engine
