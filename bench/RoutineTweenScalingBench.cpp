// Cost of the frame-loop services many objects lean on at once: routines waiting a frame or
// some seconds, starting and stopping them, and tweens of floats and positions being advanced.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/routine/Routines.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

constexpr float kDt = 1.0f / 60.0f;

class Host : public Component {};

Routine EveryFrame(long long* counter) {
  for (;;) {
    ++*counter;
    co_await WaitForNextFrame{};
  }
}

Routine Sleeper() {
  for (;;)
    co_await WaitForSeconds{1e6f};
}

Routine Once() {
  co_await WaitForNextFrame{};
}

// One frame of the routine phase with `range(0)` routines each resumed every frame.
void BM_RoutineResumeEveryFrame(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.CreateScene("bench");
  Host& host = scene.CreateObject("host").AddComponent<Host>();
  long long counter = 0;
  for (int i = 0; i < state.range(0); ++i)
    engine.routines.Start(host, EveryFrame(&counter));
  for (auto _ : state)
    engine.Frame(kDt);
  benchmark::DoNotOptimize(counter);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutineResumeEveryFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Routines that wait and are not due yet: what a frame pays for them.
void BM_RoutineWaitingForSeconds(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.CreateScene("bench");
  Host& host = scene.CreateObject("host").AddComponent<Host>();
  for (int i = 0; i < state.range(0); ++i)
    engine.routines.Start(host, Sleeper());
  for (auto _ : state)
    engine.Frame(kDt);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutineWaitingForSeconds)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RoutineStartStop(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.CreateScene("bench");
  Host& host = scene.CreateObject("host").AddComponent<Host>();
  // In batches: the frame's routine phase drops the entries of ended routines.
  constexpr int kBatch = 64;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      RoutineHandle h = engine.routines.Start(host, Once());
      engine.routines.Stop(h);
    }
    engine.routines.ResumeFrame();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_RoutineStartStop)->Unit(benchmark::kMicrosecond);

// `range(0)` endless float tweens advanced once.
void BM_TweenUpdateFloats(benchmark::State& state) {
  Engine engine;
  std::vector<float> values(static_cast<size_t>(state.range(0)), 0.0f);
  for (float& v : values)
    engine.tweens.Value(0.0f, 1.0f, 0.5f, [&v](float x) { v = x; }).SetLoops(-1, LoopType::Yoyo);
  for (auto _ : state)
    engine.tweens.Update(kDt, kDt);
  benchmark::DoNotOptimize(values.data());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenUpdateFloats)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Endless moves of transforms (each linked to its object).
void BM_TweenUpdateMoves(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.CreateScene("bench");
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& go = scene.CreateObject("mover");
    engine.tweens.Move(go.transform(), {1.0f, 2.0f}, 0.7f).SetLoops(-1, LoopType::Yoyo);
  }
  for (auto _ : state)
    engine.tweens.Update(kDt, kDt);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenUpdateMoves)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Making a short tween and killing it (a flash restarted on every hit).
void BM_TweenCreateKill(benchmark::State& state) {
  Engine engine;
  float v = 0.0f;
  // In batches: the update drops the entries of ended tweens.
  constexpr int kBatch = 64;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      TweenHandle h = engine.tweens.Value(0.0f, 1.0f, 0.3f, [&v](float x) { v = x; });
      h.Kill();
    }
    engine.tweens.Update(kDt, kDt);
  }
  benchmark::DoNotOptimize(v);
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_TweenCreateKill)->Unit(benchmark::kMicrosecond);

}  // namespace
