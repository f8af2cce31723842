#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "util/CoroutineManager.h"

namespace {

constexpr int kCount = 10000;
constexpr float kFrame = 1.0f / 60.0f;

// One frame of the routine phase with 10,000 delayed calls waiting (none due).
void BM_FrameWithPendingDelayedCalls(benchmark::State& state) {
  engine::Engine engine;
  engine::Scene& scene = engine.CreateScene("bench");
  auto& timers = scene.CreateObject("timers").AddComponent<salvo::CoroutineManager>();
  int fired = 0;
  for (int i = 0; i < kCount; ++i)
    timers.SetTimeout(1e6f, [&fired] { ++fired; });
  engine.Frame(kFrame);  // warm up
  for (auto _ : state)
    engine.Frame(kFrame);
  benchmark::DoNotOptimize(fired);
  state.counters["routines"] = static_cast<double>(engine.routines.Count());
}
BENCHMARK(BM_FrameWithPendingDelayedCalls)->Unit(benchmark::kMicrosecond);

// One frame with 10,000 repeating calls all due every frame (the resume cost itself).
void BM_FrameWithDueRepeatingCalls(benchmark::State& state) {
  engine::Engine engine;
  engine::Scene& scene = engine.CreateScene("bench");
  auto& timers = scene.CreateObject("timers").AddComponent<salvo::CoroutineManager>();
  int fired = 0;
  for (int i = 0; i < kCount; ++i)
    timers.SetImmediate(0.0f, true, [&fired] { ++fired; });
  engine.Frame(kFrame);
  for (auto _ : state)
    engine.Frame(kFrame);
  benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_FrameWithDueRepeatingCalls)->Unit(benchmark::kMicrosecond);

// One frame with 10,000 running transform tweens (endless, so they stay running).
void BM_FrameWithRunningTweens(benchmark::State& state) {
  engine::Engine engine;
  engine::Scene& scene = engine.CreateScene("bench");
  std::vector<engine::Transform*> objects;
  for (int i = 0; i < kCount; ++i) {
    engine::Transform& t = scene.CreateObject("o").transform();
    engine.tweens.MoveLocal(t, {1.0f, 2.0f}, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
  }
  engine.Frame(kFrame);
  for (auto _ : state)
    engine.Frame(kFrame);
  state.counters["tweens"] = static_cast<double>(engine.tweens.Count());
}
BENCHMARK(BM_FrameWithRunningTweens)->Unit(benchmark::kMicrosecond);

// The tween update alone, without the rest of the frame.
void BM_TweenUpdateOnly(benchmark::State& state) {
  engine::Engine engine;
  engine::Scene& scene = engine.CreateScene("bench");
  for (int i = 0; i < kCount; ++i) {
    engine::Transform& t = scene.CreateObject("o").transform();
    engine.tweens.Scale(t, 2.0f, 1.0f).SetLoops(-1, engine::LoopType::Restart);
  }
  for (auto _ : state)
    engine.tweens.Update(kFrame, kFrame);
}
BENCHMARK(BM_TweenUpdateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
