// Audio sources on the engine's null backend: the states a source goes through on the engine's
// unscaled clock, and clips that cannot be read.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Diagnostics.h"
#include "engine/scene/GameObject.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

constexpr float DT = 1.0f / 60.0f;

// A silent mono clip of `seconds` at 1000 Hz.
std::shared_ptr<const AudioClip> Clip(double seconds, std::string name = "clip") {
  return std::make_shared<const AudioClip>(
      std::move(name), 1000, 1, std::vector<std::int16_t>(static_cast<size_t>(seconds * 1000), 0));
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest()
      : source(engine.CreateScene("s").CreateObject("o").AddComponent<AudioSource>()) {}
  void Run(float seconds) { engine.Advance(seconds, DT); }

  Engine engine;
  AudioSource& source;
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthOnRealTimeEvenWithTheGameFrozen) {
  source.SetClip(Clip(0.5));
  engine.time.SetTimeScale(0.0f);  // the pause screen freezes the game, not its sound
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  Run(0.45f);
  EXPECT_TRUE(source.IsPlaying());
  Run(0.1f);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_FALSE(source.IsPaused());
  // A finished clip does not come back on UnPause.
  source.UnPause();
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, ALoopingClipGoesOnPastItsEnd) {
  source.SetClip(Clip(0.2));
  source.SetLoop(true);
  source.Play();
  Run(1.0f);
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOnFromIt) {
  source.SetClip(Clip(0.5));
  source.Play();
  Run(0.3f);
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(source.IsPaused());
  Run(2.0f);  // paused time does not count
  source.UnPause();
  EXPECT_TRUE(source.IsPlaying());
  Run(0.15f);
  EXPECT_TRUE(source.IsPlaying());
  Run(0.1f);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, UnPauseOnASourceNeverStartedStaysSilent) {
  source.SetClip(Clip(0.5));
  source.UnPause();
  EXPECT_FALSE(source.IsPlaying());
  source.Pause();
  source.UnPause();
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, TheSameClipAgainKeepsItPlayingAnotherStopsIt) {
  auto menu = Clip(1.0, "menu");
  source.SetClip(menu);
  source.SetLoop(true);
  source.Play();
  source.SetClip(menu);
  EXPECT_TRUE(source.IsPlaying());
  source.SetClip(Clip(1.0, "level"));
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_FALSE(source.IsPaused());
}

TEST_F(AudioSourceTest, NoClipOrAnEmptyClipPlaysNothing) {
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  source.SetClip(Clip(0.0));
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, SourcesPastTheLastChannelStaySilentAndHarmNoOther) {
  GameObject& object = engine.CreateScene("many").CreateObject("many");
  std::vector<AudioSource*> sources;
  for (int i = 0; i < AudioBackend::kMaxChannels + 2; ++i) {
    sources.push_back(&object.AddComponent<AudioSource>());
    sources.back()->SetClip(Clip(1.0));
    sources.back()->Play();
  }
  // The fixture's source has not asked for a channel yet: every one is taken.
  source.SetClip(Clip(1.0));
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  int playing = 0;
  for (AudioSource* s : sources)
    playing += s->IsPlaying() ? 1 : 0;
  EXPECT_EQ(playing, AudioBackend::kMaxChannels);
}

// No sound device: the mixer says why and gives no backend; the engine's own stays and plays its
// sources silently.
TEST_F(AudioSourceTest, WithoutASoundDeviceTheMixerSaysWhyAndTheSourcesGoOnSilently) {
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  std::string error;
  std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::Open(error);
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  EXPECT_EQ(mixer, nullptr);
  EXPECT_FALSE(error.empty());
  engine.audio.SetBackend(std::move(mixer));  // null: the silent backend
  source.SetClip(Clip(0.5));
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  Run(0.6f);
  EXPECT_FALSE(source.IsPlaying());
}

// Clips that cannot be read give nothing, and one warning naming the file however often they are
// asked for.
TEST(AudioClipTest, AMissingOrBrokenFileIsReportedOnceByName) {
  salvo::testing::TempFolder folder("salvo-audio");
  const std::filesystem::path text = folder.path() / "not_a_wav.wav";
  std::ofstream(text) << "this is no sound";
  const std::filesystem::path cut = folder.path() / "cut.wav";
  std::ofstream(cut, std::ios::binary) << std::string("RIFF\x24\x10\0\0WAVEfmt ", 16);
  const std::filesystem::path missing = folder.path() / "missing.wav";
  for (const auto& path : {text, cut, missing}) {
    std::vector<std::string> lines;
    ScopedDiagnosticsSink sink([&lines](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(AudioClip::Load(path), nullptr);
    EXPECT_EQ(AudioClip::Load(path), nullptr);
    ASSERT_EQ(lines.size(), 1u) << path;
    EXPECT_NE(lines[0].find(path.string()), std::string::npos) << lines[0];
  }
}

}  // namespace
}  // namespace engine
