// A whole level played headless by the built-in player, from the scene start to its win or
// loss screen: game seconds simulated per second of wall time.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "content/LevelCatalogueLoader.h"
#include "engine/Engine.h"
#include "flow/AutoPlayer.h"
#include "progress/PlayerStores.h"
#include "progress/StorageController.h"
#include "scenes/AutoPlayerSurface.h"
#include "scenes/GameSceneBuilder.h"

namespace {

// Each iteration plays in a new engine with new in-memory stores, so no progress carries over.
// Loading, building and teardown happen with the timer paused; only the frame loop is timed.
void BM_LevelPlayedByTheBuiltInPlayer(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  engine::Result<salvo::Configs> settings =
      salvo::Configs::Load(salvo::Configs::DefaultSettingsPath());
  if (!settings.Ok()) {
    state.SkipWithError(settings.Error().ToString().c_str());
    return;
  }
  double simulated = 0.0;
  int levelsFinished = 0;
  for (auto _ : state) {
    state.PauseTiming();
    salvo::GameSceneBuilder::Resources resources;
    resources.configs = *settings;
    if (!salvo::LevelCatalogueLoader::Load(salvo::LevelCatalogueLoader::DefaultFolder(),
                                           resources.configs.BlockSize(), resources.levels,
                                           resources.content)
             .Ok()) {
      state.SkipWithError("no level catalogue");
      return;
    }
    // Resources keeps raw pointers into these stores, so they must outlive the engine, which is
    // reset before the iteration ends.
    salvo::PlayerStores stores = salvo::InMemoryPlayerStores();
    resources.settings = stores.settings.get();
    resources.credentials = stores.credentials.get();
    auto engine = std::make_unique<engine::Engine>();
    salvo::GameSceneBuilder::GameScene game =
        salvo::GameSceneBuilder::Build(*engine, resources, salvo::GameSceneBuilder::Options{});
    game.storage->SetCurrentLevel(level);
    game.storage->SetIsFirstEntrance(false);
    salvo::AutoPlayer::Scene surface = salvo::AutoPlayerSurface(game, resources.configs);
    bool done = false;
    // The second callback ends the frame loop below through done. Both lambdas capture locals by
    // reference, another reason to destroy the engine inside the iteration.
    game.scene->CreateObject("AutoPlayer")
        .AddComponent<salvo::AutoPlayer>(
            surface, 1, [&](const salvo::LevelReport&) { ++levelsFinished; }, [&] { done = true; });
    state.ResumeTiming();
    const double start = engine->time.GameTime();
    // The cap is 36,000 frames of 1/60 second, ten minutes of frame time, so a level that never
    // finishes cannot hang the run.
    for (int frame = 0; !done && frame < 60 * 600; ++frame)
      engine->Frame(1.0f / 60.0f);
    simulated += engine->time.GameTime() - start;
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  // The rate divides the summed game time by the timed seconds: 270 game seconds over 1.5 timed
  // seconds would show 180.
  state.counters["game_seconds_per_second"] =
      benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["levels_finished"] = levelsFinished;
}
BENCHMARK(BM_LevelPlayedByTheBuiltInPlayer)
    ->Arg(1)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
