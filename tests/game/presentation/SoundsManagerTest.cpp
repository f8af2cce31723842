// The music and effect sources of SoundsManager, with the shipped clips, on the engine's null
// backend (the same channel states as the mixer, on the engine's clock) and the player's stored
// switches read on every call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Diagnostics.h"
#include "engine/platform/AssetFolder.h"
#include "engine/scene/GameObject.h"
#include "presentation/SoundManagerDatabase.h"
#include "presentation/SoundsManager.h"
#include "progress/PlayerStores.h"
#include "progress/StorageController.h"

namespace salvo {
namespace {

// Simulated seconds per engine step; the tests advance the engine's clock by it and never wait in
// real time.
constexpr float DT = 1.0f / 60.0f;

// Puts a StorageController and a SoundsManager on one object of a fresh engine, over in-memory
// stores and the shipped clips. A test flips a switch through storage, makes a request through
// sounds, then reads the two sources back to see how the switch and the source's earlier state
// decided the outcome.
class SoundsManagerTest : public ::testing::Test {
 protected:
  SoundsManagerTest()
      : stores(InMemoryPlayerStores()),
        database(SoundManagerDatabase::Load(engine::AssetFolder::Path())) {
    engine::GameObject& object = engine.CreateScene("game").CreateObject("managers");
    storage = &object.AddComponent<StorageController>(*stores.settings, *stores.credentials);
    sounds = &object.AddComponent<SoundsManager>();
    sounds->Setup(&database, storage);
  }
  void Run(float seconds) { engine.Advance(seconds, DT); }
  // Dereferences the HIT_1 item and its clip unchecked, so the shipped assets have to be present
  // for the tests that use it.
  double HitLength() const { return database.GetByType(ESound::HIT_1)->AudioClip->Length(); }
  const engine::AudioSource& Music() const { return sounds->Background(); }
  const engine::AudioSource& Effect() const { return sounds->Effect(); }
  // Hands out the database's own pointer, so comparing it with Clip() tests for the same clip
  // object, not for equal samples.
  std::shared_ptr<const engine::AudioClip> ClipOf(ESound sound) const {
    return database.GetByType(sound)->AudioClip;
  }

  // Declared before the engine, and so destroyed after it: the components are given references to
  // the stores and a pointer to the database.
  PlayerStores stores;
  SoundManagerDatabase database;
  engine::Engine engine;
  // Not owned: both point at components on the engine's object and are set in the constructor
  // body.
  StorageController* storage = nullptr;
  SoundsManager* sounds = nullptr;
};

TEST_F(SoundsManagerTest, TheShippedClipsAreThereAndTheMusicIsLongerThanAHit) {
  for (ESound sound : {ESound::HIT_1, ESound::MAIN_BACKGROUND, ESound::GAME_BACKGROUND_1}) {
    ASSERT_NE(database.GetByType(sound), nullptr);
    ASSERT_NE(ClipOf(sound), nullptr);
  }
  // A sound without an item gives null, which the test of sounds without a clip relies on.
  EXPECT_EQ(database.GetByType(ESound::HIT_2), nullptr);
  EXPECT_LT(HitLength(), 0.2);
  EXPECT_GT(ClipOf(ESound::MAIN_BACKGROUND)->Length(), 10.0);
  EXPECT_GT(ClipOf(ESound::GAME_BACKGROUND_1)->Length(), 10.0);
}

// A looping clip jumps from its last sample to its first: that step is like the steps around
// it (the notes sounding at the end carry on into the start), so the loop has no click.
TEST_F(SoundsManagerTest, TheMusicLoopsWithoutASeam) {
  for (ESound sound : {ESound::MAIN_BACKGROUND, ESound::GAME_BACKGROUND_1}) {
    const auto& samples = ClipOf(sound)->Samples();
    const size_t channels = static_cast<size_t>(ClipOf(sound)->Channels());
    const size_t frames = samples.size() / channels;
    constexpr size_t SIDE = 16;  // frames on each side of the seam
    ASSERT_GT(frames, 4 * SIDE);
    for (size_t c = 0; c < channels; ++c) {
      auto at = [&](size_t frame) { return static_cast<int>(samples[frame * channels + c]); };
      int nearby = 0;
      for (size_t i = 0; i < SIDE; ++i) {
        nearby = std::max(nearby, std::abs(at(i + 1) - at(i)));
        nearby = std::max(nearby, std::abs(at(frames - 1 - i) - at(frames - 2 - i)));
      }
      const int seam = std::abs(at(0) - at(frames - 1));
      EXPECT_LE(seam, nearby * 3 / 2) << ClipOf(sound)->Name() << " channel " << c;
    }
  }
}

TEST_F(SoundsManagerTest, MusicSwitchedOffPausesTheMusicAndGivesItNoClip) {
  storage->SetMusic(0);
  sounds->TryPlayBackground(ESound::MAIN_BACKGROUND);
  EXPECT_FALSE(Music().IsPlaying());
  EXPECT_EQ(Music().Clip(), nullptr);

  // Playing music is paused, not replaced, by a request made with the switch off.
  storage->SetMusic(1);
  sounds->TryPlayBackground(ESound::MAIN_BACKGROUND);
  ASSERT_TRUE(Music().IsPlaying());
  storage->SetMusic(0);
  // Asks for different music on purpose: the old clip still being set shows that the request
  // paused the source without swapping the clip.
  sounds->TryPlayBackground(ESound::GAME_BACKGROUND_1);
  EXPECT_TRUE(Music().IsPaused());
  EXPECT_EQ(Music().Clip(), ClipOf(ESound::MAIN_BACKGROUND));
}

TEST_F(SoundsManagerTest, ASecondHitWithinTheFirstIsDroppedAndOneAfterItPlays) {
  sounds->TryPlayEffect(ESound::HIT_1);
  ASSERT_TRUE(Effect().IsPlaying());
  // Half the clip's length lands inside the first hit, so the next request meets a busy source and
  // the count stays at 1.
  Run(static_cast<float>(HitLength()) * 0.5f);
  sounds->TryPlayEffect(ESound::HIT_1);
  EXPECT_EQ(sounds->EffectsStarted(), 1);
  // The two halves add up to the whole clip, and two extra steps (about 0.033 s) carry the clock
  // past its end despite rounding to whole steps.
  Run(static_cast<float>(HitLength()) * 0.5f + 2.0f * DT);
  EXPECT_FALSE(Effect().IsPlaying());
  sounds->TryPlayEffect(ESound::HIT_1);
  EXPECT_EQ(sounds->EffectsStarted(), 2);
  EXPECT_TRUE(Effect().IsPlaying());
}

TEST_F(SoundsManagerTest, PauseAllThenUnPauseAllWithMusicOffLeavesTheMusicPausedOnly) {
  sounds->TryPlayBackground(ESound::GAME_BACKGROUND_1);
  sounds->TryPlayEffect(ESound::HIT_1);
  // Switched off after the music has started, so the later UnPauseAll finds a paused source it
  // must not resume, while the effect's switch is still on.
  storage->SetMusic(0);
  sounds->PauseAll();
  EXPECT_TRUE(Music().IsPaused());
  EXPECT_TRUE(Effect().IsPaused());
  sounds->UnPauseAll();
  EXPECT_TRUE(Music().IsPaused());
  EXPECT_TRUE(Effect().IsPlaying());
}

TEST_F(SoundsManagerTest, TryPlaySoundWithSoundOffPausesAPlayingEffect) {
  sounds->TryPlayEffect(ESound::HIT_1);
  storage->SetSound(0);
  sounds->TryPlaySound();
  EXPECT_TRUE(Effect().IsPaused());
  // And with the switch back on it resumes the effect.
  storage->SetSound(1);
  sounds->TryPlaySound();
  EXPECT_TRUE(Effect().IsPlaying());
}

TEST_F(SoundsManagerTest, EffectsWithSoundOffAndSoundsWithoutAClipPlayNothing) {
  storage->SetSound(0);
  sounds->TryPlayEffect(ESound::HIT_1);
  EXPECT_FALSE(Effect().IsPlaying());
  // Back on, so that the silence below comes from the missing clips and not from the switch.
  storage->SetSound(1);
  // HIT_2 has no item, and a number outside the enumeration has none either.
  for (ESound unknown : {ESound::HIT_2, static_cast<ESound>(42)}) {
    sounds->TryPlayEffect(unknown);
    sounds->TryPlayBackground(unknown);
  }
  EXPECT_FALSE(Effect().IsPlaying());
  EXPECT_FALSE(Music().IsPlaying());
  // The count covers both halves: neither the switched-off hit nor the unknown sounds were counted
  // as started.
  EXPECT_EQ(sounds->EffectsStarted(), 0);
}

TEST_F(SoundsManagerTest, TheMusicAlreadyPlayingGoesOnAndOtherMusicReplacesIt) {
  sounds->TryPlayBackground(ESound::MAIN_BACKGROUND);
  // One second past the clip's end, where a source that did not loop would have stopped.
  Run(ClipOf(ESound::MAIN_BACKGROUND)->Length() + 1.0);  // loops
  ASSERT_TRUE(Music().IsPlaying());
  sounds->TryPlayBackground(ESound::MAIN_BACKGROUND);
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_EQ(Music().Clip(), ClipOf(ESound::MAIN_BACKGROUND));
  sounds->TryPlayBackground(ESound::GAME_BACKGROUND_1);
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_EQ(Music().Clip(), ClipOf(ESound::GAME_BACKGROUND_1));
}

// The music is paused while the window has no focus and resumes on its return, unless the
// player switched it off meanwhile; what was already paused (an ad) stays paused.
TEST_F(SoundsManagerTest, LosingTheFocusPausesTheSoundAndItsReturnResumesItThroughTheSwitches) {
  sounds->TryPlayBackground(ESound::MAIN_BACKGROUND);
  engine.Focus(false);
  EXPECT_TRUE(Music().IsPaused());
  engine.Focus(true);
  EXPECT_TRUE(Music().IsPlaying());

  // The switch changes while the focus is away, so the return has to read it afresh instead of
  // restoring the state from before.
  engine.Focus(false);
  storage->SetMusic(0);
  engine.Focus(true);
  EXPECT_TRUE(Music().IsPaused());

  // With the switch on again, only the PauseAll before the focus was lost can explain the music
  // staying paused.
  storage->SetMusic(1);
  sounds->PauseAll();  // an ad covers the game
  engine.Focus(false);
  engine.Focus(true);
  EXPECT_TRUE(Music().IsPaused());
}

// Loads twice from a folder that does not exist and expects one line per entry of FILES, not two,
// so what was reported is remembered between calls. The database is still usable afterwards, and
// requests on it simply start nothing.
TEST(SoundManagerDatabaseTest, AMissingClipIsReportedOnceAndItsSoundPlaysNothing) {
  std::vector<std::string> lines;
  // Declared after lines, which its lambda captures by reference, so the sink goes away first.
  engine::ScopedDiagnosticsSink sink([&lines](std::string_view line) { lines.emplace_back(line); });
  const std::filesystem::path nowhere = "/nonexistent/salvo-assets";
  SoundManagerDatabase database = SoundManagerDatabase::Load(nowhere);
  SoundManagerDatabase::Load(nowhere);
  ASSERT_EQ(lines.size(), std::size(SoundManagerDatabase::FILES));
  for (const auto& entry : SoundManagerDatabase::FILES) {
    bool named = false;
    // Searches every line for the entry's full path, so the order of the reports does not matter.
    for (const std::string& line : lines)
      named = named || line.find((nowhere / entry.file).string()) != std::string::npos;
    EXPECT_TRUE(named) << entry.file;
  }

  engine::Engine engine;
  engine::GameObject& object = engine.CreateScene("game").CreateObject("managers");
  auto& sounds = object.AddComponent<SoundsManager>();
  sounds.Setup(&database, nullptr);  // no storage: both switches on
  sounds.TryPlayEffect(ESound::HIT_1);
  sounds.TryPlayBackground(ESound::MAIN_BACKGROUND);
  // Nothing was started or paused before this, so resuming must not set either source playing.
  sounds.UnPauseAll();
  EXPECT_FALSE(sounds.Effect().IsPlaying());
  EXPECT_FALSE(sounds.Background().IsPlaying());
}

}  // namespace
}  // namespace salvo
