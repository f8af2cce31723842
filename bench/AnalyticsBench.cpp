#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "services/AnalyticsManager.h"
#include "services/AnalyticsSink.h"
#include "services/SocialManager.h"

namespace {

namespace fs = std::filesystem;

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

// A social SDK that has started once asked to.
struct StartingSocialSdk : salvo::ISocialSdk {
  bool IsInitialized() const override { return initialized; }
  void Init(std::function<void()>) override { initialized = true; }
  void ActivateApp() override {}
  void GetAppLink(LinkCallback) override {}
  void FetchDeferredAppLinkData(LinkCallback) override {}
  bool initialized = false;
};

// One event through the fan-out to the three sink files, as the frame sends it: the cost on
// the frame thread, where no disk write or sync may happen. The writers are let catch up every
// thousand events, outside the timing, so the queue never overflows. Arg 0: no sinks at all
// (the log line and the record in memory only), the baseline.
void BM_SendEventThreeSinks(benchmark::State& state) {
  BenchFolder dir;
  StartingSocialSdk sdk;
  engine::Engine engine;
  engine::GameObject& managers = engine.CreateScene("bench").CreateObject("Managers");
  auto& social = managers.AddComponent<salvo::SocialManager>();
  social.SetSdk(&sdk);
  social.SocialInit();
  auto& analytics = managers.AddComponent<salvo::AnalyticsManager>();
  std::shared_ptr<salvo::AnalyticsSinks> sinks = salvo::AnalyticsSinks::OpenFiles(dir.path);
  if (state.range(0) != 0) analytics.SetSinks(sinks);
  analytics.SetSocialManager(&social);
  auto flush = [&] {
    for (auto* sink : {sinks->adNetwork.get(), sinks->analyticsService.get(), sinks->social.get()})
      static_cast<salvo::AnalyticsFileSink*>(sink)->Flush();
  };
  const std::string name = "start_shooting_level_1_attempt_3";
  long long n = 0;
  for (auto _ : state) {
    analytics.SendEvent(name);
    if (++n % 1000 == 0) {
      state.PauseTiming();
      analytics.ClearSent();
      flush();
      state.ResumeTiming();
    }
  }
  flush();
  state.counters["dropped"] = static_cast<double>(
      static_cast<salvo::AnalyticsFileSink*>(sinks->social.get())->Log().Dropped());
}
BENCHMARK(BM_SendEventThreeSinks)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

// For scale: what one event would cost the frame if it wrote and synced its line itself.
void BM_EventLineWrittenAndSynced(benchmark::State& state) {
  BenchFolder dir;
  const fs::path file = dir.path / "synced.jsonl";
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  const std::string line = salvo::AnalyticsFileSink::Line(std::chrono::system_clock::now(),
                                                          "start_level", std::nullopt) +
                           "\n";
  for (auto _ : state) {
    benchmark::DoNotOptimize(::write(fd, line.data(), line.size()));
    ::fdatasync(fd);
  }
  ::close(fd);
}
BENCHMARK(BM_EventLineWrittenAndSynced)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
