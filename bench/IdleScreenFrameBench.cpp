// One frame of a screen that stands still (the settings screen, the main screen) drawn through
// the software capture backend into a 540 x 960 surface, once its opening tweens are over: what
// an idle menu costs every frame. Heap allocations per frame are counted.
#include "ScreenFrame.h"
#include "dev/ScreenPreview.h"

namespace {

using namespace salvo;
using namespace salvo::bench;

// Past the screens' opening animations and the pictures made once per size.
constexpr double kSettleSeconds = 5.0;

void IdleScreen(benchmark::State& state, EView view) {
  GameSceneBuilder::Resources resources;
  if (!LoadShippedGame(state, resources)) return;
  engine::Engine engine;
  UseCaptureScreen(engine);
  ScreenPreview::Build(engine, view, resources.configs, resources.content.LevelsConst());
  engine.Advance(kSettleSeconds, kFrame);
  MeasureFrames(state, engine);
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
