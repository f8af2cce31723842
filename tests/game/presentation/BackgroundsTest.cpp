// Level backgrounds in the real game scene: the delay after the bricks, the opacity read when
// the delayed call fires, the players' operations, a video level's win sequence ending in the
// win screen, and pictures and clips that are missing or broken.
#include <string>
#include <vector>

#include "engine/core/Diagnostics.h"
#include "engine/video/VideoPlayer.h"
#include "game/flow/GameSceneFixture.h"
#include "presentation/BackdropPalette.h"
#include "presentation/BackgroundManager.h"
#include "presentation/BackgroundView.h"
#include "presentation/ImageView.h"
#include "presentation/VideoView.h"
#include "util/CoroutineManager.h"

namespace salvo::testing {
namespace {

// One brick straight above the cannon: the first ball breaks it.
const std::vector<TestBrick> kEasy = {{5, 4, 1}};
// The shipped win clips are 90 frames long.
constexpr int kWinFrames = 90;

class BackgroundsTest : public GameSceneFixture {
 protected:
  BackgroundManager& Manager() const { return *game.background; }
  ImageView& Image() const { return *Manager().BackgroundView()->ImageBackground(); }
  background::VideoView& LevelVideo() const { return *Manager().BackgroundView()->LevelVideo(); }
  background::VideoView& WinVideo() const { return *Manager().BackgroundView()->WinVideo(); }
  float ImageAlpha() const { return Image().SpriteRenderer()->Alpha(); }

  // The last added level plays these clips.
  void GiveVideos(const std::string& levelClip, const std::string& winClip) {
    LevelConst& entry = resources.content.LevelsConst().back();
    entry.LevelVideoClip = levelClip;
    entry.WinVideoClip = winClip;
  }
  void SetNewDesign(bool on) {
    remote->booleans[Remote::IS_NEW_GAME_DESIGN_KEY] = on;
    game.remoteConfigs->SetupRemoteValues();
  }
  static Level LevelWith(const std::string& picture, const std::string& levelClip = {},
                         const std::string& winClip = {}) {
    Level level(1);
    level.BackgroundImage = picture;
    level.LevelVideoClip = levelClip;
    level.WinVideoClip = winClip;
    return level;
  }

  std::vector<std::string> warnings;
  engine::ScopedDiagnosticsSink sink{
      [this](std::string_view line) { warnings.emplace_back(line); }};
};

TEST_F(BackgroundsTest, ThePictureComesInTwiceTheBricksSpawnTimeLaterAndFadesToItsOpacity) {
  AddLevel(kEasy);
  Start();
  Image().transform().SetLocalScale({1.0f, 1.0f});
  Manager().SetImageBackground(LevelWith("bg_aurora"), 40, 0.015f);
  // At once: invisible at its resting scale.
  EXPECT_FLOAT_EQ(ImageAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(Image().transform().LocalScale().x, ImageView::RESET_SCALE);
  Run(1.2f - 2 * DT);  // 40 x 0.015 x 2 = 1.2 s
  EXPECT_FLOAT_EQ(ImageAlpha(), 0.0f);
  EXPECT_FALSE(Image().ShowsPicture());
  Run(3 * DT);
  EXPECT_TRUE(Image().gameObject().ActiveSelf());
  EXPECT_TRUE(Image().ShowsPicture());
  EXPECT_GT(ImageAlpha(), 0.0f);
  EXPECT_LT(ImageAlpha(), 0.1f);
  Run(2.0f);
  EXPECT_NEAR(ImageAlpha(), 0.7f, 1e-4f);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(BackgroundsTest, TheLevelVideoComesInAfterTheSameDelayLoopingAndFading) {
  AddLevel(kEasy);
  Start();
  Manager().SetupLevelVideo(LevelWith("", "level_video_1"), 40, 0.015f);
  Run(1.2f - 2 * DT);
  EXPECT_FALSE(LevelVideo().gameObject().ActiveSelf());
  Run(3 * DT);
  ASSERT_TRUE(LevelVideo().gameObject().ActiveSelf());
  engine::VideoPlayer& player = *LevelVideo().VideoPlayer();
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_TRUE(player.IsLooping());
  EXPECT_LT(player.TargetCameraAlpha(), 0.1f);
  Run(1.5f);
  EXPECT_NEAR(player.TargetCameraAlpha(), 0.7f, 1e-4f);
  EXPECT_GE(player.ShownFrame(), 0);
}

TEST_F(BackgroundsTest, TheOpacityIsTheOneOfTheDesignWhenTheDelayedCallFires) {
  struct Case {
    bool atScheduling;
    bool atFiring;
    float opacity;
  };
  for (Case c : {Case{true, false, 0.2f}, Case{false, true, 0.7f}}) {
    SCOPED_TRACE(c.atScheduling ? "new design switched off" : "new design switched on");
    AddLevel(kEasy);
    Start();
    SetNewDesign(c.atScheduling);
    Manager().SetImageBackground(LevelWith("bg_dusk"), 10, 0.05f);
    Manager().SetupLevelVideo(LevelWith("", "level_video_2"), 10, 0.05f);
    Run(0.5f);
    SetNewDesign(c.atFiring);
    Run(0.5f + 2.5f);
    EXPECT_NEAR(ImageAlpha(), c.opacity, 1e-4f);
    EXPECT_NEAR(LevelVideo().TargetCameraAlpha(), c.opacity, 1e-4f);
  }
}

TEST_F(BackgroundsTest, GetVideoGivesTheWinPlayerForWinAndTheLevelPlayerForAnythingElse) {
  AddLevel(kEasy);
  Start();
  EXPECT_EQ(Manager().GetVideo(EVideo::WIN), &WinVideo());
  EXPECT_EQ(Manager().GetVideo(EVideo::LEVEL), &LevelVideo());
  EXPECT_EQ(Manager().GetVideo(static_cast<EVideo>(7)), &LevelVideo());
  EXPECT_NE(&WinVideo(), &LevelVideo());
}

TEST_F(BackgroundsTest, AFrameOfZeroOrLessCountsBackFromTheClipsEnd) {
  AddLevel(kEasy);
  Start();
  Manager().SetWinVideo(LevelWith("", "level_video_1", "win_video_1"));
  engine::VideoPlayer& player = *WinVideo().VideoPlayer();
  struct Case {
    int frame;
    long long expected;
  };
  for (Case c : {Case{-50, kWinFrames - 50}, Case{0, kWinFrames}, Case{10, 10}}) {
    SCOPED_TRACE(c.frame);
    Manager().SetVideoFrame(EVideo::WIN, c.frame);
    EXPECT_EQ(player.Frame(), c.expected);
  }
  // Shown: the frame itself, or the last picture for the end.
  Manager().ShowVideo(EVideo::WIN);
  Manager().SetVideoFrame(EVideo::WIN, -50);
  Run(DT);
  EXPECT_EQ(player.ShownFrame(), kWinFrames - 50);
  Manager().SetVideoFrame(EVideo::WIN, 0);
  Run(DT);
  EXPECT_EQ(player.ShownFrame(), kWinFrames - 1);
}

TEST_F(BackgroundsTest, PlayPreparesTheClipThenPlaysItAndAMissingPlayerEndsTheRoutine) {
  AddLevel(kEasy);
  Start();
  engine::VideoPlayer& player = *WinVideo().VideoPlayer();
  WinVideo().SetClip("win_video_2");
  EXPECT_FALSE(player.IsPrepared());
  Manager().ShowVideo(EVideo::WIN);
  Manager().PlayVideo(EVideo::WIN);
  // A stepped run prepares within the call, so playing starts in the same frame.
  EXPECT_TRUE(player.IsPrepared());
  EXPECT_TRUE(player.IsPlaying());
  Manager().PauseVideo(EVideo::WIN);
  long long paused = player.Frame();
  Run(0.5f);
  EXPECT_EQ(player.Frame(), paused);
  Manager().UnpauseVideo(EVideo::WIN);  // at once, no prepare step
  Run(0.5f);
  EXPECT_EQ(player.Frame(), paused + 15);

  // A player that is gone: the routine ends without playing anything.
  engine::GameObject& bare = game.scene->CreateObject("Bare Video");
  auto& view = bare.AddComponent<background::VideoView>();
  view.SetCoroutineManager(game.coroutines);
  view.SetClip("win_video_1");
  view.Play();
  view.SetFrame(-50);
  Run(0.2f);
  EXPECT_EQ(view.VideoPlayer(), nullptr);
}

TEST_F(BackgroundsTest, AVideoLevelsWinFadesToOpaquePlaysTheWinClipThenOpensTheWinScreen) {
  AddLevel(kEasy);
  GiveVideos("level_video_1", "win_video_1");
  AddLevel(kEasy);
  Start();
  PlayFromMain();
  ASSERT_TRUE(Context().IsLevelWithVideo());
  engine::VideoPlayer& level = *LevelVideo().VideoPlayer();
  engine::VideoPlayer& win = *WinVideo().VideoPlayer();
  ASSERT_TRUE(RunUntil([&] { return level.TargetCameraAlpha() > 0.69f; }, 5.0f));
  EXPECT_TRUE(level.IsPlaying());
  EXPECT_FALSE(Image().gameObject().ActiveSelf());
  EXPECT_EQ(LevelVideo().Clip(), "level_video_1");
  EXPECT_EQ(WinVideo().Clip(), "win_video_1");

  WaitForAiming();
  Drag({0.0f, 1.5f});
  ASSERT_TRUE(RunUntil([&] { return Bricks().LevelBricksCount() == 0; }, 10.0f));
  // The win: the level video fades to opaque; the win clip comes a second later.
  Run(0.9f);
  EXPECT_FALSE(WinVideo().gameObject().ActiveSelf());
  EXPECT_GT(level.TargetCameraAlpha(), 0.7f);
  Run(0.2f);
  ASSERT_TRUE(WinVideo().gameObject().ActiveSelf());
  EXPECT_TRUE(win.IsPlaying());
  // Drawn opaque, over the level video that came before it in the hierarchy.
  EXPECT_FLOAT_EQ(win.TargetCameraAlpha(), 1.0f);
  EXPECT_GT(win.gameObject().transform().GetSiblingIndex(),
            level.gameObject().transform().GetSiblingIndex());
  // The win screen waits for the clip's end: three seconds.
  Run(2.8f);
  EXPECT_FALSE(IsOpen(EView::WIN));
  EXPECT_TRUE(win.IsPlaying());
  EXPECT_NEAR(level.TargetCameraAlpha(), 1.0f, 1e-4f);
  ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::WIN); }, 0.4f));
  // Behind it: the level video hidden, the win clip paused and, after level 1, set 50 frames
  // before its end; nobody listens to its end any more.
  EXPECT_FALSE(LevelVideo().gameObject().ActiveSelf());
  EXPECT_TRUE(WinVideo().gameObject().ActiveSelf());
  EXPECT_FALSE(win.IsPlaying());
  EXPECT_EQ(win.Frame(), kWinFrames - 50);
  EXPECT_TRUE(win.loopPointReached.Empty());
  EXPECT_TRUE(WinVideo().OnLoopPointReached.Empty());
  EXPECT_EQ(Storage().CurrentLevel(), 2);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(BackgroundsTest, AWinClipThatCannotPlayEndsAtOnceAndTheWinScreenStillOpens) {
  AddLevel(kEasy);
  GiveVideos("level_gone", "win_gone");
  AddLevel(kEasy);
  Start();
  PlayFromMain();
  Run(1.0f);
  // The level goes on over the plain backdrop.
  EXPECT_TRUE(LevelVideo().VideoPlayer()->Failed());
  WaitForAiming();
  Drag({0.0f, 1.5f});
  ASSERT_TRUE(RunUntil([&] { return Bricks().LevelBricksCount() == 0; }, 10.0f));
  ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::WIN); }, 1.3f));
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("level_gone.mp4"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("win_gone.mp4"), std::string::npos) << warnings[1];
  // Played again, each is not reported again.
  Tap(game.views->GetView<WinView>(EView::WIN)->RestartButton());
  Run(4.0f);
  EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(BackgroundsTest, AMissingPictureIsReportedOnceAndTheFlatToneShows) {
  AddLevel(kEasy);
  resources.content.LevelsConst().back().BackgroundImage = "bg_nowhere";
  Start();
  PlayFromMain();
  Run(1.0f);
  EXPECT_FALSE(Image().ShowsPicture());
  engine::Color tone = Image().SpriteRenderer()->GetColor();
  EXPECT_FLOAT_EQ(tone.r, BackdropPalette::kDefault.r);
  EXPECT_FLOAT_EQ(tone.b, BackdropPalette::kDefault.b);
  Manager().SetImageBackground(LevelWith("bg_nowhere"), 1, 0.01f);
  Run(0.5f);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("bg_nowhere.png"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace salvo::testing
