#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/Engine.h"
#include "engine/platform/CredentialStore.h"
#include "engine/platform/KeyValueStore.h"
#include "progress/Level.h"
#include "progress/LevelsList.h"
#include "progress/ProgressJson.h"
#include "progress/StorageController.h"

namespace {

namespace fs = std::filesystem;

// A store in a fresh temporary folder, removed afterwards.
struct BenchFolder {
  fs::path path;
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "salvo-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~BenchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// One durable write, as the game makes a few of at the end of a level.
void BM_StoreSetIntDurable(benchmark::State& state) {
  BenchFolder dir;
  engine::KeyValueStore store(dir.path / "player.db");
  int i = 0;
  for (auto _ : state)
    store.SetInt("interstitialSuccessCounter", ++i);
  benchmark::DoNotOptimize(store.GetInt("interstitialSuccessCounter"));
}
BENCHMARK(BM_StoreSetIntDurable)->Unit(benchmark::kMicrosecond);

// What a won level stores: its stars and the next level, each refreshing the last good copy
// of a player's store that holds 300 won levels.
void BM_FinishedLevelWithCopy(benchmark::State& state) {
  BenchFolder dir;
  engine::KeyValueStore settings(dir.path / "player.db");
  engine::CredentialStore credentials;
  engine::Engine engine;
  auto& storage =
      engine.CreateScene("bench").CreateObject("storage").AddComponent<salvo::StorageController>(
          settings, credentials);
  for (int id = 1; id <= 300; ++id)
    storage.UpdateLevelInLevelList(salvo::Level(id, 1 + id % 3));
  int id = 0;
  for (auto _ : state) {
    storage.UpdateLevelInLevelList(salvo::Level(1 + id++ % 300, 3));
    storage.IncreaseCurrentLevel();
  }
  benchmark::DoNotOptimize(storage.CurrentLevel());
}
BENCHMARK(BM_FinishedLevelWithCopy)->Unit(benchmark::kMillisecond);

// What a won level costs the frame thread once the store writes in the background: the same
// stars, next level and copy, the writer left to finish between wins (not timed).
void BM_FinishedLevelOnFrameThread(benchmark::State& state) {
  BenchFolder dir;
  engine::KeyValueStore settings(dir.path / "player.db");
  settings.WriteInBackground();
  engine::CredentialStore credentials;
  engine::Engine engine;
  auto& storage =
      engine.CreateScene("bench").CreateObject("storage").AddComponent<salvo::StorageController>(
          settings, credentials);
  for (int id = 1; id <= 300; ++id)
    storage.UpdateLevelInLevelList(salvo::Level(id, 1 + id % 3));
  settings.WaitWritten();
  int id = 0;
  for (auto _ : state) {
    storage.UpdateLevelInLevelList(salvo::Level(1 + id++ % 300, 3));
    storage.IncreaseCurrentLevel();
    state.PauseTiming();
    settings.WaitWritten();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(storage.CurrentLevel());
}
BENCHMARK(BM_FinishedLevelOnFrameThread)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One last good copy of that store on its own: the check, the compact copy, two syncs and the
// rename.
void BM_StoreBackup(benchmark::State& state) {
  BenchFolder dir;
  engine::KeyValueStore store(dir.path / "player.db");
  salvo::LevelsList list;
  for (int id = 1; id <= 300; ++id)
    list.Levels.emplace_back(id, 1 + id % 3);
  store.SetString("Levels", salvo::ProgressJson::Write(list));
  for (auto _ : state)
    benchmark::DoNotOptimize(store.Backup());
}
BENCHMARK(BM_StoreBackup)->Unit(benchmark::kMillisecond);

// Opening that store: the structure check and, when there is none yet, its first copy.
void BM_StoreOpen(benchmark::State& state) {
  BenchFolder dir;
  {
    engine::KeyValueStore store(dir.path / "player.db");
    store.SetString("Levels", std::string(20000, 'x'));
  }
  for (auto _ : state) {
    engine::KeyValueStore store(dir.path / "player.db");
    benchmark::DoNotOptimize(store.HasKey("Levels"));
  }
}
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMicrosecond);

// Writing and reading back the stored levels list of a player who won 300 levels.
void BM_LevelsListRoundTrip(benchmark::State& state) {
  salvo::LevelsList list;
  for (int id = 1; id <= 300; ++id)
    list.Levels.emplace_back(id, 1 + id % 3);
  for (auto _ : state) {
    std::string text = salvo::ProgressJson::Write(list);
    benchmark::DoNotOptimize(salvo::ProgressJson::ReadLevelsList(text));
  }
}
BENCHMARK(BM_LevelsListRoundTrip)->Unit(benchmark::kMicrosecond);

// The levels screen filling 300 items from a stored list it has not written this run.
void BM_LevelsScreenReadsEveryLevel(benchmark::State& state) {
  salvo::LevelsList list;
  for (int id = 1; id <= 300; ++id)
    list.Levels.emplace_back(id, 1 + id % 3);
  engine::KeyValueStore settings;
  engine::CredentialStore credentials;
  settings.SetString("Levels", salvo::ProgressJson::Write(list));
  engine::Engine engine;
  auto& storage =
      engine.CreateScene("bench").CreateObject("storage").AddComponent<salvo::StorageController>(
          settings, credentials);
  for (auto _ : state) {
    int stars = 0;
    for (int id = 1; id <= 300; ++id)
      stars += storage.GetLevelById(id).Stars;
    benchmark::DoNotOptimize(stars);
  }
}
BENCHMARK(BM_LevelsScreenReadsEveryLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
