// SoundsManager on the real SDL_mixer with no sound device: SDL's "disk" driver, with no delay,
// writes the mix to a file as fast as it is made, and a hook on the finished mix reads what
// came out. The waits for SDL's audio thread are bounded.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/Engine.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AssetFolder.h"
#include "presentation/SoundManagerDatabase.h"
#include "presentation/SoundsManager.h"
#include "progress/PlayerStores.h"
#include "progress/StorageController.h"
#include "support/TempFolder.h"

namespace salvo {
namespace {

// What the audio thread saw: buffers mixed and the loudest sample since the last reset.
struct Heard {
  std::atomic<long> buffers{0};
  std::atomic<int> loudest{0};
};

void OnMixed(void* user, Uint8* stream, int bytes) {
  auto& heard = *static_cast<Heard*>(user);
  const auto* samples = reinterpret_cast<const Sint16*>(stream);
  int loudest = 0;
  for (int i = 0; i < bytes / 2; ++i)
    loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
  int seen = heard.loudest.load();
  while (loudest > seen && !heard.loudest.compare_exchange_weak(seen, loudest)) {
  }
  heard.buffers.fetch_add(1);
}

// Waits (at most 10 s of wall time) until `done` holds.
template <class F>
bool WaitFor(F done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(SoundsMixerTest, AHitComesOutOfTheMixerAndASwitchedOffOneDoesNot) {
  testing::TempFolder folder("salvo-mixer");
  ::setenv("SDL_DISKAUDIODELAY", "0", 1);
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
  std::string error;
  auto mixer = engine::MixerAudioBackend::Open(error, (folder.path() / "out.raw").string());
  ASSERT_NE(mixer, nullptr) << error;
  Heard heard;
  mixer->SetMixHooks(nullptr, OnMixed, &heard);

  PlayerStores stores = InMemoryPlayerStores();
  SoundManagerDatabase database = SoundManagerDatabase::Load(engine::AssetFolder::Path());
  {
    engine::Engine engine;
    engine.audio.SetBackend(std::move(mixer));
    engine::GameObject& object = engine.CreateScene("game").CreateObject("managers");
    auto& storage = object.AddComponent<StorageController>(*stores.settings, *stores.credentials);
    auto& sounds = object.AddComponent<SoundsManager>();
    sounds.Setup(&database, &storage);

    // Nothing asked for: silence.
    ASSERT_TRUE(WaitFor([&] { return heard.buffers.load() >= 4; }));
    EXPECT_EQ(heard.loudest.load(), 0);

    sounds.TryPlayEffect(ESound::HIT_1);
    ASSERT_TRUE(WaitFor([&] { return heard.loudest.load() > 3000; }))
        << "the hit never came out, loudest " << heard.loudest.load();
    ASSERT_TRUE(WaitFor([&] { return !sounds.Effect().IsPlaying(); }));

    storage.SetSound(0);
    heard.loudest = 0;
    const long before = heard.buffers.load();
    sounds.TryPlayEffect(ESound::HIT_1);
    // Well past the clip's length in mixed buffers (1024 frames at 44.1 kHz each).
    ASSERT_TRUE(WaitFor([&] { return heard.buffers.load() >= before + 20; }));
    EXPECT_EQ(heard.loudest.load(), 0);
    EXPECT_FALSE(sounds.Effect().IsPlaying());

    engine.audio.SetBackend(nullptr);  // the hook's data goes out of scope after this
  }
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  ::unsetenv("SDL_DISKAUDIODELAY");
}

}  // namespace
}  // namespace salvo
