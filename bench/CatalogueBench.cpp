// The catalogue build as salvo-catalogue runs it, without writing: every shipped layout and
// variant placed through the field's real templates and captured, plus the 335 generated
// levels. And one GetLevelBricks (stored records to a fresh view) of the largest level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "catalogue/CatalogueBuild.h"
#include "content/Configs.h"
#include "content/GameDatabaseController.h"
#include "content/LevelBricksMapper.h"
#include "content/LevelCatalogueLoader.h"
#include "content/LevelsPrefabsDatabase.h"
#include "engine/Engine.h"
#include "scenes/BrickTemplates.h"
#include "scenes/FieldLayoutPlacer.h"
#include "scenes/ObstacleTemplates.h"

namespace {

// The block size of the shipped settings, as salvo-catalogue and the game read it.
float SettingsBlockSize() {
  // When the settings cannot be loaded, the size comes from a default-constructed Configs, so the
  // benchmarks still run instead of stopping here.
  engine::Result<salvo::Configs> settings =
      salvo::Configs::Load(salvo::Configs::DefaultSettingsPath());
  return settings.Ok() ? settings->BlockSize() : salvo::Configs().BlockSize();
}

// The templates, the placer and the build are set up once, outside the measured loop, so the time
// covers the repeated Build calls and not the making of the templates.
void BM_CatalogueBuild(benchmark::State& state) {
  engine::Engine engine;
  const float blockSize = SettingsBlockSize();
  salvo::BrickTemplates bricks(engine.graphics, blockSize);
  salvo::ObstacleTemplates obstacles(engine.graphics, blockSize);
  salvo::FieldLayoutPlacer placer(bricks, obstacles);
  salvo::CatalogueBuild build(engine, {&placer, bricks.Table(), obstacles.Table()});
  salvo::CatalogueBuild::Options options;
  options.levelsFolder = salvo::LevelCatalogueLoader::DefaultFolder();
  options.blockSize = blockSize;
  size_t levels = 0;
  for (auto _ : state) {
    // Each pass fills a new, empty catalogue, so no pass adds to the levels of the one before.
    // Making and destroying it is part of the measured time.
    salvo::CatalogueBuild::Catalogue catalogue;
    // A failed build marks the run as skipped with the error's text. SkipWithError does not leave
    // the loop by itself, hence the return.
    if (auto error = build.Build(options, catalogue); !error.Ok()) {
      state.SkipWithError(error.Error().ToString().c_str());
      return;
    }
    levels = catalogue.database.Levels().size();
    benchmark::DoNotOptimize(levels);
  }
  state.counters["levels"] = static_cast<double>(levels);
}
BENCHMARK(BM_CatalogueBuild)->Unit(benchmark::kMillisecond);

// The catalogue is loaded once and only the lookup and mapping of one level is repeated, so file
// reading stays out of the time.
void BM_GetLevelBricksOfTheLargestLevel(benchmark::State& state) {
  engine::Engine engine;
  const float blockSize = SettingsBlockSize();
  engine::Scene& scene = engine.CreateScene("game");
  engine::GameObject& host = scene.CreateObject("catalogue");
  salvo::BrickTemplates bricks(engine.graphics, blockSize);
  salvo::ObstacleTemplates obstacles(engine.graphics, blockSize);
  salvo::LevelsPrefabsDatabase prefabs;
  salvo::LevelsBricksDatabase database;
  salvo::LevelsContentDatabase content;
  database.SetBrickTypes(bricks.Table());
  database.SetDynamicObjectTypes(obstacles.Table());
  if (auto error = salvo::LevelCatalogueLoader::Load(salvo::LevelCatalogueLoader::DefaultFolder(),
                                                     blockSize, database, content);
      !error.Ok()) {
    state.SkipWithError(error.Error().ToString().c_str());
    return;
  }
  auto& mapper = host.AddComponent<salvo::LevelBricksMapper>();
  auto& controller = host.AddComponent<salvo::GameDatabaseController>();
  // Mapper and controller refer to each other, so both components are added before either is
  // wired. Setup takes the addresses of the local databases, which have to stay alive as long as
  // the controller is used.
  mapper.SetGameDatabaseController(&controller);
  controller.Setup(&prefabs, &database, &content, &mapper, nullptr);
  const auto& levels = database.Levels();
  // On a tie max_element keeps the first: brick counts of 40, 95 and 95 give the second level. The
  // result points into the database's own list, so the levels must not change while the loop uses
  // it.
  const auto largest = std::max_element(levels.begin(), levels.end(), [](auto& a, auto& b) {
    return a.bricks.size() < b.bricks.size();
  });
  for (auto _ : state) {
    auto view = controller.GetLevelBricks(largest->levelId);
    benchmark::DoNotOptimize(view);
  }
  state.counters["bricks"] = static_cast<double>(largest->bricks.size());
}
BENCHMARK(BM_GetLevelBricksOfTheLargestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
