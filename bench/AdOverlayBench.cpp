// One whole frame of the game scene (level 12 on the game screen, the aim held) drawn through
// the software capture backend at 540 x 960, with nothing over it, with a top banner, with an
// interstitial and with a rewarded video playing over it: what the ad network's overlays add to
// a frame. Heap allocations per frame are counted.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/Configs.h"
#include "content/LevelCatalogueLoader.h"
#include "dev/ScreenPreview.h"
#include "engine/Engine.h"
#include "engine/render/CaptureBackend.h"
#include "flow/GameSceneContext.h"
#include "scenes/GameSceneBuilder.h"
#include "services/AdsManager.h"
#include "support/AllocationCounter.h"

namespace {

using namespace salvo;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kScreenWidth = 540;
constexpr int kScreenHeight = 960;
// Past the scene's start, the level's bricks, the ad's load and its countdown.
constexpr double kSettleSeconds = 8.0;

void FrameWithAdOverlay(benchmark::State& state, const char* screen) {
  GameSceneBuilder::Resources resources;
  if (auto loaded = Configs::Load(Configs::DefaultSettingsPath()); loaded.Ok())
    resources.configs = *loaded;
  if (auto read = LevelCatalogueLoader::Load(LevelCatalogueLoader::DefaultFolder(),
                                             resources.configs.BlockSize(), resources.levels,
                                             resources.content);
      !read.Ok()) {
    state.SkipWithError(read.Error().ToString().c_str());
    return;
  }
  engine::Engine engine;
  engine.screen.SetDesktop(kScreenWidth, kScreenHeight, 96.0f);
  engine.graphics.SetBackend(std::make_unique<engine::CaptureBackend>(kScreenWidth, kScreenHeight));
  ScreenPreview::Options options;
  ScreenPreview::ApplyName(screen, options);
  ScreenPreview::Build(engine, *ScreenPreview::Parse(screen), resources, options);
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

void BM_FrameWithAdOverlay_none(benchmark::State& state) {
  FrameWithAdOverlay(state, "game");
}
void BM_FrameWithAdOverlay_banner(benchmark::State& state) {
  FrameWithAdOverlay(state, "banner");
}
void BM_FrameWithAdOverlay_interstitial(benchmark::State& state) {
  FrameWithAdOverlay(state, "interstitial");
}
void BM_FrameWithAdOverlay_rewarded(benchmark::State& state) {
  FrameWithAdOverlay(state, "rewarded");
}
// Registered as BM_FrameWithAdOverlay/none, /banner, /interstitial and /rewarded.
BENCHMARK(BM_FrameWithAdOverlay_none)
    ->Name("BM_FrameWithAdOverlay/none")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithAdOverlay_banner)
    ->Name("BM_FrameWithAdOverlay/banner")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithAdOverlay_interstitial)
    ->Name("BM_FrameWithAdOverlay/interstitial")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithAdOverlay_rewarded)
    ->Name("BM_FrameWithAdOverlay/rewarded")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
