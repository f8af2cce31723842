// One frame of a screen that stands still (the settings screen, the main screen) drawn through
// the software capture backend into a 540 x 960 surface, once its opening tweens are over: what
// an idle menu costs every frame. Heap allocations per frame are counted.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/Configs.h"
#include "content/LevelCatalogueLoader.h"
#include "content/LevelsBricksDatabase.h"
#include "content/LevelsContentDatabase.h"
#include "dev/ScreenPreview.h"
#include "engine/Engine.h"
#include "engine/render/CaptureBackend.h"
#include "support/AllocationCounter.h"

namespace {

using namespace salvo;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kScreenWidth = 540;
constexpr int kScreenHeight = 960;
// Past the screens' opening animations and the pictures made once per size.
constexpr double kSettleSeconds = 5.0;

void IdleScreen(benchmark::State& state, EView view) {
  Configs configs;
  if (auto loaded = Configs::Load(Configs::DefaultSettingsPath()); loaded.Ok()) configs = *loaded;
  LevelsBricksDatabase levels;
  LevelsContentDatabase content;
  if (auto read = LevelCatalogueLoader::Load(LevelCatalogueLoader::DefaultFolder(),
                                             configs.BlockSize(), levels, content);
      !read.Ok()) {
    state.SkipWithError(read.Error().ToString().c_str());
    return;
  }
  engine::Engine engine;
  engine.screen.SetDesktop(kScreenWidth, kScreenHeight, 96.0f);
  engine.graphics.SetBackend(std::make_unique<engine::CaptureBackend>(kScreenWidth, kScreenHeight));
  ScreenPreview::Build(engine, view, configs, content.LevelsConst());
  engine.Advance(kSettleSeconds, kFrame);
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

void BM_IdleScreenFrame_settings(benchmark::State& state) {
  IdleScreen(state, EView::SETTINGS);
}
void BM_IdleScreenFrame_main(benchmark::State& state) {
  IdleScreen(state, EView::MAIN);
}
// Registered as BM_IdleScreenFrame/settings and BM_IdleScreenFrame/main.
BENCHMARK(BM_IdleScreenFrame_settings)
    ->Name("BM_IdleScreenFrame/settings")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleScreenFrame_main)->Name("BM_IdleScreenFrame/main")->Unit(benchmark::kMicrosecond);

}  // namespace
