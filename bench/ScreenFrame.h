// What the screen benchmarks share: the shipped settings and catalogue, an engine drawing through
// the software capture backend at 540 x 960, and the timed loop of whole frames with the heap
// allocations each one makes.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "content/Configs.h"
#include "content/LevelCatalogueLoader.h"
#include "engine/Engine.h"
#include "engine/render/CaptureBackend.h"
#include "scenes/GameSceneBuilder.h"
#include "support/AllocationCounter.h"

namespace salvo::bench {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr int kScreenWidth = 540;
inline constexpr int kScreenHeight = 960;

// The shipped settings (their defaults where the file cannot be read) and catalogue into
// `resources`; false, with the benchmark skipped and the reason given, when the catalogue fails.
inline bool LoadShippedGame(benchmark::State& state, GameSceneBuilder::Resources& resources) {
  if (auto loaded = Configs::Load(Configs::DefaultSettingsPath()); loaded.Ok())
    resources.configs = *loaded;
  auto read = LevelCatalogueLoader::Load(LevelCatalogueLoader::DefaultFolder(),
                                         resources.configs.BlockSize(), resources.levels,
                                         resources.content);
  if (!read.Ok()) state.SkipWithError(read.Error().ToString().c_str());
  return read.Ok();
}

// A desktop screen of 540 x 960 drawn into memory.
inline void UseCaptureScreen(engine::Engine& engine) {
  engine.screen.SetDesktop(kScreenWidth, kScreenHeight, 96.0f);
  engine.graphics.SetBackend(std::make_unique<engine::CaptureBackend>(kScreenWidth, kScreenHeight));
}

// Times one whole frame per iteration; counters: allocs_per_frame, drawn (last frame).
inline void MeasureFrames(benchmark::State& state, engine::Engine& engine) {
  long frames = 0;
  salvo::testing::AllocationCounter::Start();
  for (auto _ : state) {
    engine.Frame(kFrame);
    ++frames;
  }
  const long allocations = salvo::testing::AllocationCounter::Stop();
  state.counters["allocs_per_frame"] =
      frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  state.counters["drawn"] = static_cast<double>(engine.graphics.DrawnLastFrame());
}

}  // namespace salvo::bench
