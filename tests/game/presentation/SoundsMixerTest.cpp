// SoundsManager on the real SDL_mixer with no sound device: SDL's "disk" driver writes the mix
// into a pipe the test reads (DiskMixer), so the mixer runs only as far as the test reads and
// every expectation counts mixed buffers, never the wall clock.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/platform/AssetFolder.h"
#include "engine/scene/GameObject.h"
#include "presentation/SoundManagerDatabase.h"
#include "presentation/SoundsManager.h"
#include "progress/PlayerStores.h"
#include "progress/StorageController.h"
#include "support/DiskMixer.h"

namespace salvo {
namespace {

using testing::DiskMixer;

TEST(SoundsMixerTest, AHitComesOutOfTheMixerAndASwitchedOffOneDoesNot) {
  PlayerStores stores = InMemoryPlayerStores();
  SoundManagerDatabase database = SoundManagerDatabase::Load(engine::AssetFolder::Path());
  engine::Engine engine;
  DiskMixer disk;
  const std::string error = disk.Attach(engine.audio);
  ASSERT_EQ(error, "");
  engine::GameObject& object = engine.CreateScene("game").CreateObject("managers");
  auto& storage = object.AddComponent<StorageController>(*stores.settings, *stores.credentials);
  auto& sounds = object.AddComponent<SoundsManager>();
  sounds.Setup(&database, &storage);

  // Nothing asked for: silence.
  EXPECT_TRUE(disk.SilentFor(4));

  sounds.TryPlayEffect(ESound::HIT_1);
  EXPECT_TRUE(disk.SoundWithin(DiskMixer::kLead, 3000)) << "the hit never came out";
  // The hit is 0.07 s, four buffers: it ends, and the mix is silent again.
  EXPECT_TRUE(disk.SilentWithin(8));
  EXPECT_FALSE(sounds.Effect().IsPlaying());

  storage.SetSound(0);
  sounds.TryPlayEffect(ESound::HIT_1);
  // Well past the clip's length.
  EXPECT_TRUE(disk.SilentFor(20));
  EXPECT_FALSE(sounds.Effect().IsPlaying());
}

}  // namespace
}  // namespace salvo
