#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace engine {

struct FloatRange {
  float min = 0.0f;
  float max = 0.0f;
};

// Bursts of particles in world space: each flies from the object's position in a random
// direction of the emission arc, falls under `Gravity`, shrinks or grows from its start size
// by `EndSizeScale` and fades from the start to the end colour over its lifetime. Particles
// live in a pool of `MaxParticles` made once; a burst beyond it drops the excess.
class ParticleSystem : public Drawable {
 public:
  explicit ParticleSystem(int maxParticles = 64);

  int BurstCount() const { return burstCount_; }
  void SetBurstCount(int count) { burstCount_ = count; }
  FloatRange Lifetime() const { return lifetime_; }
  void SetLifetime(float min, float max) { lifetime_ = {min, max}; }
  FloatRange Speed() const { return speed_; }
  void SetSpeed(float min, float max) { speed_ = {min, max}; }
  FloatRange StartSize() const { return startSize_; }
  void SetStartSize(float min, float max) { startSize_ = {min, max}; }
  float EndSizeScale() const { return endSizeScale_; }
  void SetEndSizeScale(float scale) { endSizeScale_ = scale; }
  Color StartColor() const { return startColor_; }
  void SetStartColor(Color color) { startColor_ = color; }
  Color EndColor() const { return endColor_; }
  void SetEndColor(Color color) { endColor_ = color; }
  // World units per second squared.
  Vec2 Gravity() const { return gravity_; }
  void SetGravity(Vec2 gravity) { gravity_ = gravity; }
  // Emission arc: centre direction in degrees (0 is +x) and total spread (360: all around).
  float Angle() const { return angle_; }
  void SetAngle(float degrees) { angle_ = degrees; }
  float Spread() const { return spread_; }
  void SetSpread(float degrees) { spread_ = degrees; }
  // Particles start anywhere within this radius of the object.
  float ShapeRadius() const { return shapeRadius_; }
  void SetShapeRadius(float radius) { shapeRadius_ = radius; }
  // Null draws solid squares.
  const Sprite* GetSprite() const { return sprite_; }
  void SetSprite(const Sprite* sprite) { sprite_ = sprite; }
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  // Destroys the object once a burst has been emitted and its last particle has died.
  bool DestroyWhenDone() const { return destroyWhenDone_; }
  void SetDestroyWhenDone(bool destroy) { destroyWhenDone_ = destroy; }
  int MaxParticles() const { return static_cast<int>(particles_.size()); }
  // Resizes the pool (clears live particles); call while setting up.
  void SetMaxParticles(int count);
  void SetSeed(std::uint32_t seed) { rng_ = seed ? seed : 1u; }

  // One burst of `BurstCount` particles.
  void Play() { Emit(burstCount_); }
  void Emit(int count);
  // Kills every live particle.
  void Clear();
  int ParticleCount() const { return live_; }
  bool IsPlaying() const { return live_ > 0; }
  Vec2 ParticlePosition(int index) const { return particles_[static_cast<size_t>(index)].position; }

  // Advances the particles by `dt` seconds (Update does it with the frame's game delta).
  void Simulate(float dt);

  void Awake() override;
  void Update() override;
  void Draw(Painter& painter, const Camera& camera) override;

 private:
  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0.0f;
    float lifetime = 0.0f;
    float size = 0.0f;
  };
  float Random01();
  float RandomIn(FloatRange range) { return Lerp(range.min, range.max, Random01()); }

  std::vector<Particle> particles_;  // live ones first: [0, live_)
  int live_ = 0;
  bool emitted_ = false;
  int burstCount_ = 12;
  FloatRange lifetime_{0.3f, 0.6f};
  FloatRange speed_{1.0f, 3.0f};
  FloatRange startSize_{0.05f, 0.12f};
  float endSizeScale_ = 0.2f;
  Color startColor_ = Color::White();
  Color endColor_ = Color::White().WithAlpha(0.0f);
  Vec2 gravity_{0.0f, -4.0f};
  float angle_ = 90.0f;
  float spread_ = 360.0f;
  float shapeRadius_ = 0.0f;
  const Sprite* sprite_ = nullptr;
  bool playOnAwake_ = false;
  bool destroyWhenDone_ = false;
  std::uint32_t rng_;
};

}  // namespace engine
