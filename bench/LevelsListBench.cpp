// One frame of the levels list open with every tile of the shipped catalogue made (380 today),
// each with its own thumbnail, drawn through the software capture backend into a 540 x 960
// surface. The list scrolls a little every frame, from one end to the other and back, so each
// frame shows other tiles, as while the player scrolls.
#include "ScreenFrame.h"
#include "dev/ScreenPreview.h"
#include "engine/ui/ScrollView.h"
#include "screens/LevelsListView.h"

namespace {

using namespace salvo;
using namespace salvo::bench;

// Frames for a pass from one end of the list to the other.
constexpr int kFramesPerPass = 600;

void BM_LevelsListFrame(benchmark::State& state) {
  GameSceneBuilder::Resources resources;
  if (!LoadShippedGame(state, resources)) return;
  const LevelsContentDatabase& content = resources.content;
  engine::Engine engine;
  UseCaptureScreen(engine);
  ScreenPreview::Build(engine, EView::LEVELS, resources.configs, content.LevelsConst());
  LevelsListView* list = nullptr;
  for (const auto& scene : engine.Scenes())
    for (const auto& root : scene->Roots())
      if (!list) list = root->GetComponentInChildren<LevelsListView>(true);
  const size_t tiles = content.LevelsConst().size();
  for (int i = 0; i < 20 * 60 && list && list->LevelItems().size() < tiles; ++i)
    engine.Frame(kFrame);
  if (!list || list->LevelItems().size() != tiles) {
    state.SkipWithError("the levels list did not fill");
    return;
  }
  engine::ScrollView* scroll = list->gameObject().GetComponentInChildren<engine::ScrollView>();
  long frame = 0;
  for (auto _ : state) {
    float phase = static_cast<float>(frame % (2 * kFramesPerPass)) / kFramesPerPass;
    scroll->SetVerticalNormalizedPosition(phase <= 1.0f ? 1.0f - phase : phase - 1.0f);
    engine.Frame(kFrame);
    ++frame;
  }
  state.counters["tiles"] = static_cast<double>(tiles);
  state.counters["drawn"] = static_cast<double>(engine.graphics.DrawnLastFrame());
}
BENCHMARK(BM_LevelsListFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
