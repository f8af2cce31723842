// salvo: the game. With no flag it plays; `--headless --autoplay N` lets the built-in player
// play N levels. `--demo` shows the engine's drawing, `--sandbox` its proving ground,
// `--screen NAME` one screen alone and `--field LAYOUT.json` the play field with one layout.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "content/Configs.h"
#include "content/LevelCatalogueLoader.h"
#include "content/LevelsBricksDatabase.h"
#include "content/LevelsContentDatabase.h"
#include "engine/Engine.h"
#include "engine/platform/App.h"
#include "flow/AutoPlayer.h"
#include "progress/PlayerStores.h"
#include "scenes/DemoScene.h"
#include "scenes/FieldMode.h"
#include "scenes/GameSceneBuilder.h"
#include "scenes/SandboxScene.h"
#include "scenes/ScreenPreview.h"

namespace {

bool HasFlag(const std::vector<std::string>& rest, const char* flag) {
  for (const std::string& arg : rest)
    if (arg == flag) return true;
  return false;
}

// The value after `flag` (or in "flag=value"); nothing when absent, `error` when it is missing.
std::optional<std::string> FlagValue(const std::vector<std::string>& rest, const std::string& flag,
                                     std::string& error) {
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i].rfind(flag + "=", 0) == 0) return rest[i].substr(flag.size() + 1);
    if (rest[i] != flag) continue;
    if (i + 1 >= rest.size() || rest[i + 1].rfind("--", 0) == 0) {
      error = flag + " needs a value";
      return std::nullopt;
    }
    return rest[i + 1];
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  // A broken settings file is a packaging fault: say which file and field, and stop.
  salvo::Configs::LoadResult settings = salvo::Configs::Load(salvo::Configs::DefaultSettingsPath());
  if (!settings) {
    std::fprintf(stderr, "salvo: %s\n", settings.error.c_str());
    return 1;
  }
  // So is a missing or broken level catalogue: the game never starts without its levels.
  salvo::GameSceneBuilder::Resources resources;
  if (auto error = salvo::LevelCatalogueLoader::Load(salvo::LevelCatalogueLoader::DefaultFolder(),
                                                     resources.levels, resources.content)) {
    std::fprintf(stderr, "salvo: %s\n", error->ToString().c_str());
    return 1;
  }
  resources.configs = *settings.configs;

  // --field LAYOUT.json or --field --level N: the play field alone, with one layout or level.
  std::string error;
  std::optional<engine::RunOptions> options = engine::RunOptions::Parse(argc, argv, error);
  std::optional<salvo::FieldMode::Options> field;
  if (options) field = salvo::FieldMode::Parse(options->rest, error);
  if (options && !field && !error.empty()) {
    std::fprintf(stderr, "salvo: %s\n", error.c_str());
    return 2;
  }
  if (field) {
    salvo::FieldMode mode(*settings.configs, *field, [](const std::string& line) {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    });
    if (field->level > 0)
      mode.SetCatalogue(std::move(resources.levels), std::move(resources.content));
    if (std::optional<std::string> loadError = mode.Load()) {
      std::fprintf(stderr, "salvo: %s\n", loadError->c_str());
      return 1;
    }
    const int code =
        engine::RunApp(argc, argv, [&mode](engine::Engine& engine, const engine::RunOptions& run) {
          mode.Build(engine, run);
        });
    if (!mode.Error().empty()) {
      std::fprintf(stderr, "salvo: %s\n", mode.Error().c_str());
      return 1;
    }
    return code;
  }

  // `--screen NAME` shows one screen alone with sample contents.
  std::optional<salvo::EView> screen;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) != "--screen") continue;
    screen = i + 1 < argc ? salvo::ScreenPreview::Parse(argv[i + 1]) : std::nullopt;
    if (!screen) {
      std::fprintf(stderr, "salvo: --screen takes one of: %s\n", salvo::ScreenPreview::Names());
      return 2;
    }
  }
  if (screen) {
    const salvo::Configs& configs = resources.configs;
    return engine::RunApp(argc, argv, [&](engine::Engine& engine, const engine::RunOptions&) {
      salvo::ScreenPreview::Build(engine, *screen, configs);
    });
  }

  // Bad engine options are reported by RunApp itself.
  if (!options)
    return engine::RunApp(argc, argv, [](engine::Engine&, const engine::RunOptions&) {});
  const std::vector<std::string>& rest = options->rest;
  if (HasFlag(rest, "--demo")) return engine::RunApp(argc, argv, salvo::DemoScene::Build);
  if (HasFlag(rest, "--sandbox")) {
    // A headless run with no frame, time or screenshot limit would never end.
    bool unlimited = options->headless && options->frames < 0 && options->seconds < 0.0 &&
                     options->screenshotPath.empty();
    return engine::RunApp(argc, argv,
                          [unlimited](engine::Engine& engine, const engine::RunOptions&) {
                            salvo::SandboxScene::Build(engine, unlimited ? 10.0 : 0.0);
                          });
  }

  std::optional<std::filesystem::path> dataDir = salvo::PlayerStores::DataDirArgument(rest, error);
  std::optional<std::string> remote = FlagValue(rest, "--remote", error);
  std::optional<std::string> autoplay = FlagValue(rest, "--autoplay", error);
  int levels = 0;
  if (autoplay) {
    auto [end, ec] = std::from_chars(autoplay->data(), autoplay->data() + autoplay->size(), levels);
    if (ec != std::errc() || end != autoplay->data() + autoplay->size() || levels < 0)
      error = "--autoplay takes a number of levels";
  }
  if (!error.empty()) {
    std::fprintf(stderr, "salvo: %s\n", error.c_str());
    return 2;
  }

  salvo::PlayerStores stores = salvo::OpenPlayerStores(dataDir.value_or(std::filesystem::path()));
  resources.settings = stores.settings.get();
  resources.credentials = stores.credentials.get();
  salvo::GameSceneBuilder::Options sceneOptions;
  if (remote) sceneOptions.remoteOverride = *remote;
  return engine::RunApp(argc, argv, [&](engine::Engine& engine, const engine::RunOptions&) {
    salvo::GameSceneBuilder::GameScene game =
        salvo::GameSceneBuilder::Build(engine, resources, sceneOptions);
    if (!autoplay) return;
    salvo::AutoPlayer::Scene surface{game.context,
                                     game.views,
                                     game.bricks,
                                     game.field.ballSpawner,
                                     game.field.touchZoneController,
                                     game.field.camera,
                                     game.storage};
    game.scene->CreateObject("AutoPlayer")
        .AddComponent<salvo::AutoPlayer>(
            surface, levels,
            [](const salvo::AutoPlayer::Result& result) {
              std::printf("%s\n", result.ToJson().c_str());
              std::fflush(stdout);
            },
            [&engine] { engine.Quit(); });
  });
}
