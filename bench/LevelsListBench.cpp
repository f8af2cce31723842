// One frame of the levels list open with every tile of the shipped catalogue made (380 today),
// each with its own thumbnail, drawn through the software capture backend into a 540 x 960
// surface. The list scrolls a little every frame, from one end to the other and back, so each
// frame shows other tiles, as while the player scrolls.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/Configs.h"
#include "content/LevelCatalogueLoader.h"
#include "content/LevelsBricksDatabase.h"
#include "content/LevelsContentDatabase.h"
#include "dev/ScreenPreview.h"
#include "engine/Engine.h"
#include "engine/render/CaptureBackend.h"
#include "engine/ui/ScrollView.h"
#include "screens/LevelsListView.h"

namespace {

using namespace salvo;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kScreenWidth = 540;
constexpr int kScreenHeight = 960;
// Frames for a pass from one end of the list to the other.
constexpr int kFramesPerPass = 600;

void BM_LevelsListFrame(benchmark::State& state) {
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
  ScreenPreview::Build(engine, EView::LEVELS, configs, content.LevelsConst());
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
