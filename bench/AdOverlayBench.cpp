// One whole frame of the game scene (level 12 on the game screen, the aim held) drawn through
// the software capture backend at 540 x 960, with nothing over it, with a top banner, with an
// interstitial and with a rewarded video playing over it: what the ad network's overlays add to
// a frame. Heap allocations per frame are counted.
#include "ScreenFrame.h"
#include "dev/ScreenPreview.h"

namespace {

using namespace salvo;
using namespace salvo::bench;

// Past the scene's start, the level's bricks, the ad's load and its countdown.
constexpr double kSettleSeconds = 8.0;

void FrameWithAdOverlay(benchmark::State& state, const char* screen) {
  GameSceneBuilder::Resources resources;
  if (!LoadShippedGame(state, resources)) return;
  engine::Engine engine;
  UseCaptureScreen(engine);
  ScreenPreview::Options options;
  ScreenPreview::ApplyName(screen, options);
  ScreenPreview::Build(engine, *ScreenPreview::Parse(screen), resources, options);
  engine.Advance(kSettleSeconds, kFrame);
  MeasureFrames(state, engine);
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
