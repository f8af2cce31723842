// The engine's video player on the shipped clips: preparing, the clock it follows, looping,
// seeking, the same frames on every stepped run, drawing over the camera, the decoding thread's
// lifetime and clips that cannot play.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Diagnostics.h"
#include "engine/platform/AssetFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/CaptureBackend.h"
#include "engine/video/NullVideoBackend.h"
#include "engine/video/VideoPlayer.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::Engine;
using engine::VideoPlayer;

constexpr float DT = 1.0f / 60.0f;
// A win clip: 90 frames at 30 per second.
const int kWinFrames = 90;

std::string Clip(const std::string& name) {
  return (engine::AssetFolder::BuiltIn() / "video" / (name + ".mp4")).string();
}

std::uint64_t Hash(const engine::PixelImage& image) {
  std::uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < static_cast<size_t>(image.width) * image.height * 4; i += 97)
    h = (h ^ image.rgba[i]) * 1099511628211ull;
  return h;
}

int DecodingThreads() {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task"))
    ++n;
  return n;
}

class VideoPlayerTest : public testing::Test {
 protected:
  VideoPlayer& MakePlayer(const std::string& clip, bool looping = false) {
    auto& player = scene->CreateObject("Video").AddComponent<VideoPlayer>();
    player.SetLooping(looping);
    player.SetClip(clip);
    player.loopPointReached.Add(engine::HandlerId::Key(this), [this](VideoPlayer*) { ++ends; });
    return player;
  }

  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  engine::Scene* scene = &engine->CreateScene("video");
  int ends = 0;
  std::vector<std::string> warnings;
  engine::ScopedDiagnosticsSink sink{
      [this](std::string_view line) { warnings.emplace_back(line); }};
};

TEST_F(VideoPlayerTest, PreparingOpensTheClipWithItsLengthAndFirstFrame) {
  VideoPlayer& player = MakePlayer(Clip("win_video_1"));
  EXPECT_FALSE(player.IsPrepared());  // nothing asked yet
  player.Prepare();
  ASSERT_TRUE(player.IsPrepared());
  EXPECT_EQ(player.FrameCount(), kWinFrames);
  EXPECT_DOUBLE_EQ(player.FrameRate(), 30.0);
  EXPECT_EQ(player.ShownFrame(), 0);
  EXPECT_EQ(player.Picture().width, 360);
  EXPECT_EQ(player.Picture().height, 640);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_TRUE(warnings.empty());
}

TEST_F(VideoPlayerTest, AClipPlaysOnTheUnscaledClockAndEndsOnceAtItsLength) {
  // Stepped (waits for every due frame) and the window's way (drops late ones): the clock
  // alone decides the end, so both end on the same frame.
  for (bool waits : {true, false}) {
    SCOPED_TRACE(waits ? "stepped" : "window");
    engine = std::make_unique<Engine>();
    scene = &engine->CreateScene("video");
    engine->video.SetWaitsForDueFrames(waits);
    engine->time.SetTimeScale(0.0f);  // a frozen game does not hold the video
    ends = 0;
    VideoPlayer& player = MakePlayer(Clip("win_video_1"));
    // The window's loop would wait real time for the clip to open; this one does not.
    engine->video.SetWaitsForDueFrames(true);
    player.Prepare();
    ASSERT_TRUE(player.IsPrepared());
    engine->video.SetWaitsForDueFrames(waits);
    player.Play();
    int frames = 0;
    while (ends == 0 && frames < 1000) {
      engine->Frame(DT);
      ++frames;
    }
    EXPECT_EQ(frames, 2 * kWinFrames);  // 3 s at 60 engine frames a second
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.Frame(), kWinFrames);
    if (waits) {
      EXPECT_EQ(player.ShownFrame(), kWinFrames - 1);
    }
    engine->Advance(1.0, DT);
    EXPECT_EQ(ends, 1);
  }
}

TEST_F(VideoPlayerTest, SteppedRunsShowTheDueFrameAndTheSameFramesEveryTime) {
  auto run = [this] {
    engine = std::make_unique<Engine>();
    scene = &engine->CreateScene("video");
    VideoPlayer& player = MakePlayer(Clip("level_video_1"), true);
    player.Play();
    std::vector<std::pair<int, std::uint64_t>> seen;
    for (int i = 1; i <= 400; ++i) {
      engine->Frame(DT);
      seen.emplace_back(player.ShownFrame(), Hash(player.Picture()));
      // Frame n is due from n / 30 s on; a looping clip starts again after its last.
      EXPECT_EQ(player.ShownFrame(), (i / 2) % player.FrameCount()) << "engine frame " << i;
    }
    return seen;
  };
  std::vector<std::pair<int, std::uint64_t>> first = run();
  std::vector<std::pair<int, std::uint64_t>> second = run();
  EXPECT_EQ(first, second);
  // Frames differ from each other: the clip moves.
  EXPECT_NE(first[10].second, first[100].second);
}

// Engine frames that straddle a clip frame's due time carry the rest into the next frame:
// with uneven frame times the clip keeps to its clock, time after time round.
TEST_F(VideoPlayerTest, UnevenFrameTimesKeepTheClipOnItsClock) {
  VideoPlayer& player = MakePlayer(Clip("level_video_1"), true);
  player.Play();
  ASSERT_TRUE(player.IsPrepared());
  const double steps[] = {0.007, 0.051, 0.023, 0.045, 0.031, 0.0};
  double clock = 0.0;
  for (int i = 0; i < 600; ++i) {
    const double dt = steps[i % std::size(steps)];
    engine->Frame(static_cast<float>(dt));
    clock += static_cast<float>(dt);
    const long long due = static_cast<long long>(clock * player.FrameRate() + 1e-6);
    EXPECT_EQ(player.ShownFrame(), due % player.FrameCount()) << "at " << clock << " s";
    if (HasFailure()) break;
  }
}

TEST_F(VideoPlayerTest, ALoopingClipReportsEveryTimeRoundAndTheSeamIsItsFirstFrame) {
  VideoPlayer& player = MakePlayer(Clip("win_video_1"), true);
  player.Play();
  engine->Frame(DT);
  std::uint64_t firstFrame = Hash(player.Picture());
  engine->Advance(7.0 - DT, DT);  // 210 clip frames: twice round and 30 frames in
  EXPECT_EQ(ends, 2);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(player.Frame(), 30);
  // Back at the start after the next time round.
  player.SetFrame(kWinFrames - 1);
  engine->Frame(DT);
  engine->Frame(DT);
  engine->Frame(DT);
  EXPECT_EQ(player.ShownFrame(), 0);
  EXPECT_EQ(Hash(player.Picture()), firstFrame);
}

TEST_F(VideoPlayerTest, JumpingShowsTheFrameEvenPausedAndPastTheEndStopsAtTheEnd) {
  VideoPlayer& player = MakePlayer(Clip("win_video_1"));
  player.Prepare();
  ASSERT_TRUE(player.IsPrepared());
  player.SetFrame(45);
  engine->Frame(DT);
  EXPECT_EQ(player.ShownFrame(), 45);
  EXPECT_EQ(player.Frame(), 45);

  player.SetFrame(-7);
  EXPECT_EQ(player.Frame(), 0);

  player.SetFrame(5000);  // past the end: the end itself, the last picture
  EXPECT_EQ(player.Frame(), kWinFrames);
  engine->Frame(DT);
  EXPECT_EQ(player.ShownFrame(), kWinFrames - 1);
  EXPECT_EQ(ends, 0);
  // Playing from the end starts again from the first frame.
  player.Play();
  engine->Advance(0.5, DT);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(player.Frame(), 15);
  EXPECT_EQ(ends, 0);
}

TEST_F(VideoPlayerTest, FramesCoverTheCameraViewWithTheTargetCameraAlpha) {
  auto capture = std::make_unique<engine::CaptureBackend>(540, 960);
  engine::CaptureBackend* target = capture.get();
  engine->graphics.SetBackend(std::move(capture));
  auto& camera = scene->CreateObject("Camera").AddComponent<engine::Camera>();
  camera.SetBackgroundColor(engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
  VideoPlayer& player = MakePlayer(Clip("win_video_1"));
  player.SetFrame(60);  // the burst is bright in its middle
  player.Prepare();
  ASSERT_TRUE(player.IsPrepared());
  engine->Frame(DT);
  ASSERT_EQ(player.ShownFrame(), 60);
  // The clip's centre (its burst) lands on the screen's centre region.
  const engine::PixelImage& frame = player.Picture();
  auto clipAt = [&](int x, int y) {
    const std::uint8_t* p = &frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4];
    return engine::Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
  };
  engine::Color full = target->PixelAt(270, 403);
  engine::Color expected = clipAt(180, 269);
  EXPECT_NEAR(full.r, expected.r, 0.08f);
  EXPECT_NEAR(full.g, expected.g, 0.08f);
  EXPECT_NEAR(full.b, expected.b, 0.08f);
  player.SetTargetCameraAlpha(0.25f);
  engine->Frame(DT);
  engine::Color quarter = target->PixelAt(270, 403);
  EXPECT_NEAR(quarter.r, expected.r * 0.25f, 0.08f);
  player.SetTargetCameraAlpha(0.0f);
  engine->Frame(DT);
  EXPECT_NEAR(target->PixelAt(270, 403).r, 0.0f, 0.01f);
}

TEST_F(VideoPlayerTest, NoDecodingThreadOutlivesItsPlayer) {
  int before = DecodingThreads();
  VideoPlayer& a = MakePlayer(Clip("level_video_1"), true);
  VideoPlayer& b = MakePlayer(Clip("win_video_1"));
  a.Play();
  b.Play();
  engine->Advance(0.5, DT);
  EXPECT_EQ(DecodingThreads(), before + 2);
  b.SetClip(Clip("win_video_2"));  // a new clip ends the old one's thread
  EXPECT_EQ(DecodingThreads(), before + 1);
  b.Play();
  engine->Frame(DT);
  EXPECT_EQ(DecodingThreads(), before + 2);
  scene->Destroy(&a.gameObject());
  engine->Frame(DT);
  EXPECT_EQ(DecodingThreads(), before + 1);
  engine->UnloadScene(*scene);  // mid-clip
  EXPECT_EQ(DecodingThreads(), before);
}

struct BadClip {
  const char* name;
  std::string bytes;  // the file's contents; "-" for no file at all
  const char* why;
};

// The first bytes of a real clip: its header promises frames the file does not hold.
std::string HeaderOnly() {
  std::ifstream in(Clip("win_video_1"), std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return all.substr(0, 1200);
}

TEST_F(VideoPlayerTest, AClipThatCannotPlayIsReportedOnceAndEndsAtOnce) {
  salvo::testing::TempFolder folder("salvo-video");
  const BadClip cases[] = {
      {"missing.mp4", "-", "no such clip"},
      {"notes.mp4", "these are not the frames you are looking for\n", "not a video"},
      {"empty.mp4", "", "not a video"},
      {"cut.mp4", HeaderOnly(), "no frame"},
  };
  for (const BadClip& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = (folder / c.name).string();
    if (std::string(c.bytes) != "-") folder.Write(c.name, c.bytes);
    warnings.clear();
    ends = 0;
    VideoPlayer& player = MakePlayer(path);
    player.Play();
    EXPECT_TRUE(player.Failed());
    EXPECT_FALSE(player.IsPrepared());
    EXPECT_EQ(ends, 0);  // the end comes with the next frame, when the caller has subscribed
    engine->Frame(DT);
    EXPECT_EQ(ends, 1);
    player.Play();
    player.SetFrame(10);
    player.SetFrame(0);
    engine->Advance(0.5, DT);
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(player.Picture().Empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(path), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.why), std::string::npos) << warnings[0];
    // A looping clip that cannot play never reports an end.
    VideoPlayer& looping = MakePlayer(path, true);
    looping.Play();
    engine->Advance(0.5, DT);
    EXPECT_EQ(ends, 2);
  }
}

TEST_F(VideoPlayerTest, AClipCutShortPlaysWhatItHolds) {
  salvo::testing::TempFolder folder("salvo-video");
  std::ifstream in(Clip("win_video_1"), std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string path = folder.Write("half.mp4", all.substr(0, all.size() / 2)).string();
  VideoPlayer& player = MakePlayer(path);
  player.Play();
  ASSERT_TRUE(player.IsPrepared());
  EXPECT_GT(player.FrameCount(), 0);
  EXPECT_LT(player.FrameCount(), kWinFrames);
  engine->Advance(4.0, DT);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(player.Picture().Empty());
}

TEST_F(VideoPlayerTest, WithTheNullBackendEveryClipEndsAtOnce) {
  engine->video.SetBackend(std::make_unique<engine::NullVideoBackend>());
  VideoPlayer& player = MakePlayer(Clip("win_video_1"));
  player.Play();
  engine->Frame(DT);
  EXPECT_EQ(ends, 1);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("win_video_1.mp4"), std::string::npos);
  EXPECT_NE(warnings[0].find("off"), std::string::npos);
}

}  // namespace
