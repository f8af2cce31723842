// Music, hit sounds and vibration through the real scene: the player's switches on the pause
// screen, the music of each place, an ad over the game, the window's focus, and the moments
// that vibrate.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/NullAudioBackend.h"
#include "field/SpriteButton.h"
#include "game/flow/GameSceneFixture.h"
#include "presentation/SoundsManager.h"
#include "screens/ToggleView.h"
#include "services/AdsManager.h"
#include "support/DiskMixer.h"
#include "support/RecordingVibrator.h"

namespace salvo::testing {
namespace {

class SoundFlowTest : public GameSceneFixture {
 protected:
  SoundsManager& Sounds() const { return *game.sounds; }
  const engine::AudioSource& Music() const { return Sounds().Background(); }
  std::shared_ptr<const engine::AudioClip> ClipOf(ESound sound) const {
    return resources.sounds.GetByType(sound)->AudioClip;
  }
  ToggleView* Switch(EView view, const std::string& row) const {
    engine::GameObject* object = FindChild(game.views->GetView<BaseView>(view)->gameObject(), row);
    return object ? object->GetComponentInChildren<ToggleView>() : nullptr;
  }
  void FlipOnPause(const std::string& row) {
    ToggleView* toggle = Switch(EView::PAUSE, row);
    ASSERT_NE(toggle, nullptr);
    Tap(toggle->Button());
    Run(0.4f);
  }
  void OpenPause() {
    Tap(ButtonOf(EView::GAME, "Pause Button"));
    ASSERT_TRUE(IsOpen(EView::PAUSE));
    Run(0.4f);
  }
  void ClosePause() {
    Tap(ButtonOf(EView::PAUSE, "Play Button"));
    ASSERT_TRUE(RunUntil([&] { return !IsOpen(EView::PAUSE); }, 2.0f));
  }
  engine::Vec2 Cell(float column, float row) const {
    return FieldGeometry(resources.configs.BlockSize()).CellCentre(column, row);
  }
  void Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    sdl->Handle(e, WINDOW);
  }
};

TEST_F(SoundFlowTest, ThePauseScreenSwitchesHoldTheLevelMusicAndItsHits) {
  AddLevel({{5, 3, 100000}});
  Start();
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_EQ(Music().Clip(), ClipOf(ESound::MAIN_BACKGROUND));
  // The level's music comes in with its first shot.
  PlayFromMain();
  EXPECT_EQ(Music().Clip(), ClipOf(ESound::MAIN_BACKGROUND));
  Shoot(Cell(5, 3));
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_EQ(Music().Clip(), ClipOf(ESound::GAME_BACKGROUND_1));
  const int hits = Sounds().EffectsStarted();
  EXPECT_GT(hits, 0);

  // The pause screen freezes the game, not its music; the music switch pauses and resumes it.
  OpenPause();
  EXPECT_TRUE(Music().IsPlaying());
  FlipOnPause("Music");
  EXPECT_EQ(Storage().Music(), 0);
  EXPECT_TRUE(Music().IsPaused());
  FlipOnPause("Music");
  EXPECT_EQ(Storage().Music(), 1);
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_EQ(Music().Clip(), ClipOf(ESound::GAME_BACKGROUND_1));
  EXPECT_EQ(engine->time.TimeScale(), 0.0f);  // frozen again after the switch

  // Sound off: the next shot's hits are silent.
  FlipOnPause("Sound");
  EXPECT_EQ(Storage().Sound(), 0);
  ClosePause();
  Shoot(Cell(5, 3));
  EXPECT_EQ(Sounds().EffectsStarted(), hits);

  // Music off, sound back on: hits again, and the music stays off to the main screen.
  OpenPause();
  FlipOnPause("Sound");
  FlipOnPause("Music");
  ClosePause();
  Shoot(Cell(5, 3));
  EXPECT_GT(Sounds().EffectsStarted(), hits);
  EXPECT_TRUE(Music().IsPaused());
  OpenPause();
  Tap(ButtonOf(EView::PAUSE, "Home Button"));
  ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::MAIN); }, 3.0f));
  EXPECT_FALSE(Music().IsPlaying());
}

TEST_F(SoundFlowTest, MusicStoredOffStartsNoMusicAtAll) {
  AddLevel({{5, 3, 100000}});
  Start(false, [&] { Storage().SetMusic(0); });
  ASSERT_TRUE(IsOpen(EView::MAIN));
  EXPECT_FALSE(Music().IsPlaying());
  EXPECT_EQ(Music().Clip(), nullptr);
  PlayFromMain();
  Shoot(Cell(5, 3));
  EXPECT_FALSE(Music().IsPlaying());
  EXPECT_EQ(Music().Clip(), nullptr);
}

// The channels' states, and the pauses and resumes asked of them in order.
class RecordingBackend final : public engine::AudioBackend {
 public:
  void Play(int channel, std::shared_ptr<const engine::AudioClip> clip, bool loop) override {
    states_.Play(channel, std::move(clip), loop);
  }
  void Pause(int channel) override {
    calls.push_back("pause " + std::to_string(channel));
    states_.Pause(channel);
  }
  void Resume(int channel) override {
    calls.push_back("resume " + std::to_string(channel));
    states_.Resume(channel);
  }
  void Stop(int channel) override { states_.Stop(channel); }
  bool IsPlaying(int channel) const override { return states_.IsPlaying(channel); }
  bool IsPaused(int channel) const override { return states_.IsPaused(channel); }
  void Advance(double seconds) override { states_.Advance(seconds); }

  std::vector<std::string> calls;

 private:
  engine::NullAudioBackend states_;
};

// The rewarded video the continue plays: the music is paused for it and resumed when it
// rewards, and stays playing once it closes.
TEST_F(SoundFlowTest, ARewardedAdPausesTheMusicUntilItCloses) {
  SetSettings({{"_steps", 1}});
  AddLevel({{5, 3, 100000}});
  RecordingBackend* audio = nullptr;
  ads.rewarded = AdInventory::Filling().rewarded;
  Start(false, [&] {
    auto owned = std::make_unique<RecordingBackend>();
    audio = owned.get();
    engine->audio.SetBackend(std::move(owned));
  });
  PlayFromMain();
  ShootAndStop();
  ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::FAIL); }, 3.0f));
  Run(0.5f);
  ASSERT_TRUE(Music().IsPlaying());
  audio->calls.clear();
  Tap(game.views->GetView<FailView>(EView::FAIL)->FreeContinueButton());
  Run(0.1f);
  const std::string music = std::to_string(0);  // the first source to play takes channel 0
  ASSERT_FALSE(audio->calls.empty());
  EXPECT_EQ(audio->calls.front(), "pause " + music);
  EXPECT_EQ(audio->calls.back(), "pause " + music) << "the music plays under the video";
  ASSERT_TRUE(RunUntil([&] { return game.ads->AdCloseButton() != nullptr; }, 10.0f));
  Run(0.1f);
  EXPECT_EQ(audio->calls.back(), "resume " + music) << "the reward brings the music back";
  Tap(game.ads->AdCloseButton());
  Run(0.1f);
  EXPECT_FALSE(game.ads->IsShowingAd());
  EXPECT_TRUE(Music().IsPlaying());
}

TEST_F(SoundFlowTest, TheWindowLosingFocusPausesTheMusicAndItsReturnResumesIt) {
  AddLevel({{5, 3, 100000}});
  Start();
  ASSERT_TRUE(Music().IsPlaying());
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_TRUE(Music().IsPaused());
  Run(1.0f);
  EXPECT_TRUE(Music().IsPaused());
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_TRUE(Music().IsPlaying());
}

// The same on the real SDL_mixer (SDL's disk driver into a pipe the test reads, DiskMixer):
// what the player hears, counted in mixed buffers. The main music comes out and starts again
// at its end without a gap, the pause screen's music switch silences it and brings it back,
// and the window's focus pauses and resumes it.
TEST_F(SoundFlowTest, TheMusicOnTheRealMixerLoopsAndStopsWithItsSwitchAndTheFocus) {
  AddLevel({{5, 3, 100000}});
  std::optional<DiskMixer> disk;
  Start(false, [&] {
    disk.emplace();
    ASSERT_EQ(disk->Attach(engine->audio), "");
  });
  ASSERT_TRUE(Music().IsPlaying());
  ASSERT_TRUE(disk->SoundWithin(DiskMixer::kLead, 1000)) << "the main music never came out";

  // One clip length on, the mix is what it was, sample for sample (give or take the
  // resampler's rounding of that length).
  ASSERT_GT(disk->Frequency(), 0);
  const auto clip = ClipOf(ESound::MAIN_BACKGROUND);
  const long length = static_cast<long>(clip->Frames() * disk->Frequency() / clip->Frequency());
  const long window = 2048, slack = 64;
  const int channels = disk->Channels();
  std::vector<Sint16> mix = disk->Read(length + slack + window);
  ASSERT_EQ(mix.size(), static_cast<size_t>((length + slack + window) * channels));
  const std::vector<Sint16> start(mix.begin(), mix.begin() + window * channels);
  ASSERT_GT(DiskMixer::Loudest(start), 1000);
  bool again = false;
  for (long at = length - slack; at <= length + slack && !again; ++at)
    again = std::equal(start.begin(), start.end(), mix.begin() + at * channels);
  EXPECT_TRUE(again) << "the music did not start again at its end";

  PlayFromMain();
  OpenPause();
  EXPECT_TRUE(disk->SoundWithin(DiskMixer::kLead)) << "the pause screen silenced the music";
  FlipOnPause("Music");
  EXPECT_TRUE(disk->SilentWithin(DiskMixer::kLead)) << "the music switch left the music on";
  EXPECT_TRUE(disk->SilentFor(20));
  FlipOnPause("Music");
  EXPECT_TRUE(disk->SoundWithin(DiskMixer::kLead)) << "the music switch did not bring it back";
  ClosePause();

  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Run(0.5f);
  EXPECT_TRUE(disk->SilentWithin(DiskMixer::kLead)) << "the music played on without the focus";
  EXPECT_TRUE(disk->SilentFor(20));
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_TRUE(disk->SoundWithin(DiskMixer::kLead)) << "the music did not come back with the focus";
}

// The three moments that vibrate, 100 ms each, and a plain shot that does not.
struct VibrationCase {
  const char* name;
  std::vector<TestBrick> bricks;
  EAbility ability;  // used before the shot; INCREASE_BALLS_PLUS_50 stands for "none"
  bool shoot;
  int vibrations;
};

std::ostream& operator<<(std::ostream& out, const VibrationCase& c) {
  return out << c.name;
}

class VibrationMomentTest : public SoundFlowTest,
                            public ::testing::WithParamInterface<VibrationCase> {
 protected:
  void Use(EAbility ability) {
    SpriteButton* button = game.abilities->AbilitiesButtons().at(static_cast<size_t>(ability));
    ASSERT_TRUE(RunUntil(
        [button] {
          return button->gameObject().ActiveInHierarchy() &&
                 button->transform().LocalScale().x >= 0.5f * AbilitiesButtonsView::SHOWN_SCALE;
        },
        2.0f));
    TapWorld(button->transform());
    Run(0.6f);
  }
};

TEST_P(VibrationMomentTest, VibratesOnlyAtItsMoments) {
  const VibrationCase& c = GetParam();
  AddLevel(c.bricks);
  Start();
  PlayFromMain();
  RecordingVibrator vibrator;
  if (c.ability != EAbility::INCREASE_BALLS_PLUS_50) Use(c.ability);
  if (c.shoot) Shoot(Cell(5, 3));
  ASSERT_EQ(vibrator.Requests().size(), static_cast<size_t>(c.vibrations));
  for (std::int64_t milliseconds : vibrator.Requests())
    EXPECT_EQ(milliseconds, 100);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, VibrationMomentTest,
    ::testing::Values(
        VibrationCase{"BombBallHitsABrick", {{5, 3, 50}, {0, 0, 50}}, EAbility::BOMB, true, 1},
        VibrationCase{"ExplodingBrickBreaks",
                      {{5, 3, 1, EBrickType::EXPLOSION_HORIZONTAL}, {0, 0, 50}},
                      EAbility::INCREASE_BALLS_PLUS_50,
                      true,
                      1},
        VibrationCase{"NumbersHalved", {{5, 3, 50}}, EAbility::DEVIDE_NUMBER_TWICE, false, 1},
        VibrationCase{
            "PlainShot", {{5, 3, 50}, {0, 0, 50}}, EAbility::INCREASE_BALLS_PLUS_50, true, 0}),
    [](const ::testing::TestParamInfo<VibrationCase>& param) { return param.param.name; });

}  // namespace
}  // namespace salvo::testing
