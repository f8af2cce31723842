// Background video: the decoding thread's cost per frame of a shipped clip (demux, decode and
// conversion to RGBA on one thread), the main thread's cost to upload and draw a new frame
// through the software renderer, and a whole frame of a video level played by the built-in
// player with its video running, drawn through the capture backend, beside the same level with
// video off. The decoder must stay well under 16.7 ms a frame to keep up at 60 frames a second
// on one core (the clips have 30).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/LevelCatalogueLoader.h"
#include "engine/Engine.h"
#include "engine/platform/AssetFolder.h"
#include "engine/render/CaptureBackend.h"
#include "engine/render/Painter.h"
#include "engine/video/FfmpegVideoBackend.h"
#include "engine/video/NullVideoBackend.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "flow/AutoPlayer.h"
#include "presentation/BackgroundManager.h"
#include "progress/PlayerStores.h"
#include "progress/StorageController.h"
#include "scenes/AutoPlayerSurface.h"
#include "scenes/GameSceneBuilder.h"

namespace {

std::string Clip(const char* name) {
  return (engine::AssetFolder::BuiltIn() / "video" / (std::string(name) + ".mp4")).string();
}

void BM_VideoDecodeFrame(benchmark::State& state) {
  engine::FfmpegVideoBackend backend;
  std::unique_ptr<engine::VideoDecoder> decoder = backend.MakeDecoder();
  engine::Result<engine::VideoInfo> info = decoder->Open(Clip("level_video_1"));
  if (!info.Ok()) {
    state.SkipWithError(info.Error().ToString().c_str());
    return;
  }
  engine::DecodedFrame frame;
  for (auto _ : state) {
    if (decoder->Next(frame) != engine::VideoDecoder::Step::FRAME) {
      state.PauseTiming();
      decoder->Seek(0);
      state.ResumeTiming();
      continue;
    }
    benchmark::DoNotOptimize(frame.rgba.data());
  }
  state.counters["width"] = info->width;
  state.counters["height"] = info->height;
}
BENCHMARK(BM_VideoDecodeFrame)->Unit(benchmark::kMicrosecond);

// One frame of the capture backend showing a 360 x 640 clip frame over a 540 x 960 screen;
// with the argument 1 the frame is new every time (uploaded), with 0 it is the same one.
void BM_VideoUploadAndDrawFrame(benchmark::State& state) {
  const bool fresh = state.range(0) != 0;
  engine::CaptureBackend capture(540, 960);
  engine::SpriteAtlas atlas;
  engine::PixelImage image;
  image.width = 360;
  image.height = 640;
  image.rgba.assign(static_cast<size_t>(360) * 640 * 4, 80);
  image.opaque = true;
  for (auto _ : state) {
    if (fresh) image.Touch();
    engine::Painter* painter = capture.BeginFrame(engine::Color::Black(), atlas);
    painter->DrawImage(image, {0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 540.0f, 960.0f},
                       engine::Color{1.0f, 1.0f, 1.0f, 0.7f});
    capture.EndFrame();
  }
}
BENCHMARK(BM_VideoUploadAndDrawFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Level 5 (a video level) played by the built-in player; argument 1 with video, 0 without.
// Each iteration is one engine frame once the level video plays.
void BM_VideoLevelFrame(benchmark::State& state) {
  const bool video = state.range(0) != 0;
  engine::Result<salvo::Configs> settings =
      salvo::Configs::Load(salvo::Configs::DefaultSettingsPath());
  if (!settings.Ok()) {
    state.SkipWithError(settings.Error().ToString().c_str());
    return;
  }
  salvo::GameSceneBuilder::Resources resources;
  resources.configs = *settings;
  if (!salvo::LevelCatalogueLoader::Load(salvo::LevelCatalogueLoader::DefaultFolder(),
                                         resources.configs.BlockSize(), resources.levels,
                                         resources.content)
           .Ok()) {
    state.SkipWithError("no level catalogue");
    return;
  }
  salvo::PlayerStores stores = salvo::InMemoryPlayerStores();
  resources.settings = stores.settings.get();
  resources.credentials = stores.credentials.get();
  auto engine = std::make_unique<engine::Engine>();
  engine->screen.SetDesktop(540, 960, 96.0f);
  engine->graphics.SetBackend(std::make_unique<engine::CaptureBackend>(540, 960));
  if (!video) engine->video.SetBackend(std::make_unique<engine::NullVideoBackend>());
  salvo::GameSceneBuilder::GameScene game =
      salvo::GameSceneBuilder::Build(*engine, resources, salvo::GameSceneBuilder::Options{});
  game.storage->SetCurrentLevel(5);
  game.storage->SetIsFirstEntrance(false);
  salvo::AutoPlayer::Scene surface = salvo::AutoPlayerSurface(game, resources.configs);
  game.scene->CreateObject("AutoPlayer")
      .AddComponent<salvo::AutoPlayer>(
          surface, 1, [](const salvo::LevelReport&) {}, [] {});
  engine::VideoPlayer* player = game.background->GetVideo(salvo::EVideo::LEVEL)->VideoPlayer();
  for (int frame = 0; frame < 60 * 30 && !(player->IsPlaying() || player->Failed()); ++frame)
    engine->Frame(1.0f / 60.0f);
  if (video && !player->IsPlaying()) {
    state.SkipWithError("the level video did not start");
    return;
  }
  for (auto _ : state)
    engine->Frame(1.0f / 60.0f);
  state.counters["video_frame"] = static_cast<double>(player->ShownFrame());
}
BENCHMARK(BM_VideoLevelFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
