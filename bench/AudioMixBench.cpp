// The cost of SDL_mixer's callback as the game uses it: the level music looping and a hit
// playing over it, mixed into one 1024-frame buffer (44.1 kHz stereo). SDL's "disk" driver with
// no delay runs the callback back to back into /dev/null; hooks at the start and the end of the
// mix time each call on SDL's audio thread, and one iteration is one call.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/platform/AssetFolder.h"
#include "presentation/SoundManagerDatabase.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Timing {
  std::atomic<long long> started{0};  // ns since the clock's epoch
  std::atomic<long long> lastNs{0};
  std::atomic<long> calls{0};
};

long long Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

void OnStart(void* user, Uint8*, int) {
  static_cast<Timing*>(user)->started.store(Now());
}

void OnEnd(void* user, Uint8*, int) {
  auto& t = *static_cast<Timing*>(user);
  t.lastNs.store(Now() - t.started.load());
  t.calls.fetch_add(1);
}

void BM_AudioMixCallback(benchmark::State& state) {
  ::setenv("SDL_DISKAUDIODELAY", "0", 1);
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
  std::string error;
  auto mixer = engine::MixerAudioBackend::Open(error, "/dev/null");
  if (!mixer) {
    state.SkipWithError(error.c_str());
    return;
  }
  salvo::SoundManagerDatabase sounds =
      salvo::SoundManagerDatabase::Load(engine::AssetFolder::Path());
  const salvo::SoundItem* music = sounds.GetByType(salvo::ESound::GAME_BACKGROUND_1);
  const salvo::SoundItem* hit = sounds.GetByType(salvo::ESound::HIT_1);
  if (!music || !music->AudioClip || !hit || !hit->AudioClip) {
    state.SkipWithError("the shipped clips cannot be read");
    return;
  }
  const int sources = static_cast<int>(state.range(0));
  mixer->Play(0, music->AudioClip, true);
  // The hit again and again: the game's worst case, an effect every buffer.
  for (int i = 1; i < sources; ++i)
    mixer->Play(i, hit->AudioClip, true);
  Timing timing;
  mixer->SetMixHooks(OnStart, OnEnd, &timing);
  for (auto _ : state) {
    const long seen = timing.calls.load();
    while (timing.calls.load() == seen)
      std::this_thread::yield();
    state.SetIterationTime(static_cast<double>(timing.lastNs.load()) * 1e-9);
  }
  mixer->SetMixHooks(nullptr, nullptr, nullptr);
  // A buffer is this long in real time: the callback's budget.
  state.counters["budget_ms"] = 1024.0 * 1000.0 / mixer->Frequency();
  mixer.reset();
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  ::unsetenv("SDL_DISKAUDIODELAY");
}
BENCHMARK(BM_AudioMixCallback)
    ->Arg(1)
    ->Arg(2)
    ->Arg(16)
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
