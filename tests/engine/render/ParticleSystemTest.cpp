/*
 * Checks the life of particles from emission to death, on a fixed pool in an engine without a
 * render backend. Tests either step a system directly with Simulate or let Engine::Advance drive
 * it, which also brings in the time scale and the destruction of finished effects. Lifetimes are
 * picked so that the steps fall clearly before, inside or after their range.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/ParticleSystem.h"

namespace {

using engine::Engine;
using engine::ParticleSystem;

class ParticleSystemTest : public testing::Test {
 protected:
  ParticleSystem& Make(int pool) {
    auto& o = scene.CreateObject("fx");
    auto& ps = o.AddComponent<ParticleSystem>(pool);
    ps.SetLifetime(0.5f, 1.0f);
    return ps;
  }
  Engine engine;
  engine::Scene& scene = engine.CreateScene("s");
};

TEST_F(ParticleSystemTest, BurstsFillThePoolAndDropTheExcess) {
  ParticleSystem& ps = Make(16);
  ps.SetBurstCount(10);
  ps.Play();
  EXPECT_EQ(ps.ParticleCount(), 10);
  // Ten are alive and ten more are asked for: six fit into the pool of 16 and four are dropped
  // without an error.
  ps.Emit(10);
  EXPECT_EQ(ps.ParticleCount(), 16);
  EXPECT_EQ(ps.MaxParticles(), 16);
}

TEST_F(ParticleSystemTest, ParticlesDieWithinTheirLifetimeRange) {
  ParticleSystem& ps = Make(64);
  ps.Emit(40);
  ps.Simulate(0.49f);
  EXPECT_EQ(ps.ParticleCount(), 40);  // none younger than the shortest lifetime died
  // The age is now 0.79, inside the range 0.5 to 1.0, so some of the 40 should be dead and some
  // alive.
  ps.Simulate(0.3f);
  EXPECT_GT(ps.ParticleCount(), 0);
  EXPECT_LT(ps.ParticleCount(), 40);
  // At 1.04 even the longest lifetime is over, and with the last particle gone the system stops
  // playing.
  ps.Simulate(0.25f);
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_FALSE(ps.IsPlaying());
  // The pool is reused for the next burst.
  ps.Emit(64);
  EXPECT_EQ(ps.ParticleCount(), 64);
}

TEST_F(ParticleSystemTest, RunsOnGameTimeAndStopsWhileFrozen) {
  ParticleSystem& ps = Make(8);
  ps.SetLifetime(0.2f, 0.2f);
  ps.Emit(8);
  engine.time.SetTimeScale(0.0f);
  engine.Advance(1.0);
  EXPECT_EQ(ps.ParticleCount(), 8);
  engine.time.SetTimeScale(1.0f);
  engine.Advance(0.25);
  EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, DestroysItsObjectWhenDoneIfAsked) {
  engine::Ref<engine::GameObject> ref;
  {
    // The settings must be in place before the component wakes. The burst has gone off by the end
    // of the scope, as the count below shows without a frame in between.
    engine::Scene::ConstructionScope scope(scene);
    auto& o = scene.CreateObject("effect");
    ref = o;
    auto& ps = o.AddComponent<ParticleSystem>(8);
    ps.SetLifetime(0.1f, 0.1f);
    ps.SetPlayOnAwake(true);
    ps.SetDestroyWhenDone(true);
  }
  EXPECT_EQ(ref->GetComponent<ParticleSystem>()->ParticleCount(), 8);  // a burst of 12, pool 8
  engine.Advance(0.05);
  EXPECT_TRUE(ref);
  // The total is now 0.15, past the lifetime of 0.1, so the object goes and the reference turns
  // false.
  engine.Advance(0.1);
  EXPECT_FALSE(ref);
}

TEST_F(ParticleSystemTest, ANeverPlayedSystemIsNotDestroyed) {
  auto& o = scene.CreateObject("idle");
  engine::Ref<engine::GameObject> ref(o);
  // It has no particles from the start, but an empty system counts as done only after it has
  // played.
  o.AddComponent<ParticleSystem>(8).SetDestroyWhenDone(true);
  engine.Advance(1.0);
  EXPECT_TRUE(ref);
}

TEST_F(ParticleSystemTest, GravityAndSpeedMoveParticlesInWorldSpace) {
  ParticleSystem& ps = Make(4);
  ps.SetSpeed(0.0f, 0.0f);
  ps.SetGravity({0.0f, -10.0f});
  ps.SetLifetime(5.0f, 5.0f);
  ps.transform().SetPosition({2, 3});
  ps.Emit(1);
  ps.transform().SetPosition({-50, -50});  // emitted particles stay where they were born
  ps.Simulate(0.5f);
  ASSERT_EQ(ps.ParticleCount(), 1);
  engine::Vec2 p = ps.ParticlePosition(0);
  EXPECT_NEAR(p.x, 2.0f, 1e-5f);
  // The velocity is updated first, to -10 * 0.5 = -5, and then moves the particle: 3 - 5 * 0.5 =
  // 0.5. Moving before accelerating would leave it at 3.
  EXPECT_NEAR(p.y, 3.0f - 10.0f * 0.5f * 0.5f, 1e-5f);  // one step of semi-implicit Euler
}

}  // namespace
