// salvo: the game. With no mode flag it plays; `--headless --autoplay N` lets the built-in
// player play N levels. `--demo` shows the engine's drawing, `--sandbox` its proving ground,
// `--screen NAME` one screen alone and `--field LAYOUT.json` the play field with one layout.
// The command line is read in app/CommandLine.cpp (one table holds every flag of every mode;
// `--help` prints it); this file loads what the run needs and runs the mode. Each step that can
// fail returns an engine::Result, and Main turns an error into its one line and exit code.
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "content/Configs.h"
#include "content/LevelCatalogueLoader.h"
#include "content/LevelsBricksDatabase.h"
#include "content/LevelsContentDatabase.h"
#include "dev/DemoScene.h"
#include "dev/FieldMode.h"
#include "dev/SandboxScene.h"
#include "dev/ScreenPreview.h"
#include "engine/Engine.h"
#include "engine/core/Diagnostics.h"
#include "engine/platform/App.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/AssetFolder.h"
#include "engine/platform/CrashReports.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpCurlBackend.h"
#include "flow/AutoPlayer.h"
#include "flow/GameSceneContext.h"
#include "progress/PlayerStores.h"
#include "progress/StorageController.h"
#include "progress/WrittenLines.h"
#include "scenes/AutoPlayerSurface.h"
#include "scenes/GameSceneBuilder.h"
#include "scenes/LoadingSceneBuilder.h"
#include "services/AdInventory.h"
#include "services/LaunchForwarding.h"
#include "services/NotificationManager.h"
#include "util/Logger.h"
#include "util/WarningSink.h"

namespace {

using salvo::app::Autoplay;
using salvo::app::Plan;

// What an assets folder named by --assets must hold for the game to start.
constexpr std::string_view kAssetFiles[] = {"config/settings.json", "config/remote_defaults.json",
                                            "levels/levels_db.json", "levels/content.json"};

// How long a quitting game waits for its last backend requests, in wall-clock milliseconds.
constexpr int kFlushMs = 1500;

// The three ways a run ends before it starts, each one line on stderr. A line that is not
// written as the flags are: the line and the usage, exit 2.
int BadCommandLine(const engine::Error& why) {
  std::fprintf(stderr, "salvo: %s\n%s", why.ToString().c_str(), salvo::app::Usage().c_str());
  return 2;
}

// A run that is refused for what its flags ask, not for how they are written: exit 2.
int Refused(const engine::Error& why) {
  std::fprintf(stderr, "salvo: %s (salvo --help lists the flags)\n", why.ToString().c_str());
  return 2;
}

// A run that cannot go on (a broken settings file or catalogue, a field that failed): exit 1.
int Failed(const engine::Error& why) {
  std::fprintf(stderr, "salvo: %s\n", why.ToString().c_str());
  return 1;
}

int RunField(const salvo::Configs& configs, salvo::GameSceneBuilder::Resources& resources,
             const salvo::FieldMode::Options& field, const engine::RunOptions& options) {
  salvo::FieldMode mode(configs, field, [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  });
  if (field.level > 0) mode.SetCatalogue(std::move(resources.levels), std::move(resources.content));
  if (engine::Result<void> loaded = mode.Load(); !loaded.Ok()) return Failed(loaded.Error());
  engine::App app(options);
  const int code = app.Run(
      [&mode](engine::Engine& engine, const engine::RunOptions& run) { mode.Build(engine, run); });
  if (!mode.Error().empty()) return Failed(engine::Error{"", "", mode.Error()});
  return code;
}

// The game talks to its backend through libcurl, held to the settings' time limits; a name
// that cannot be ours is said once, in the log.
void UseNetwork(engine::Engine& engine, const salvo::Configs& configs) {
  engine::HttpLimits limits;
  limits.connectTimeoutMs = static_cast<int>(configs.HttpConnectTimeout() * 1000.0f);
  limits.totalTimeoutMs = static_cast<int>(configs.HttpTimeout() * 1000.0f);
  engine.http.SetLimits(limits);
  std::string why;
  if (std::unique_ptr<engine::HttpCurlBackend> curl = engine::HttpCurlBackend::Create(why))
    engine.http.SetBackend(std::move(curl));
  else
    engine::Diagnostics::Warn("salvo: no network in this run: " + why);
  engine.http.SetReport([](std::string_view line) { salvo::Logger::Log(line); });
}

// The words of the command line as typed, a push message's token left out (no other secret
// is ever given there).
std::string CommandLine(int argc, char** argv) {
  std::string line;
  const std::string_view flag = salvo::LaunchForwarding::MESSAGE_TOKEN_FLAG;
  for (int i = 0; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (i > 0 && std::string_view(argv[i - 1]) == flag)
      line += " [message token]";
    else if (word.starts_with(std::string(flag) + "="))
      line += " " + std::string(flag) + "=[message token]";
    else
      line += std::string(" ") + argv[i];
  }
  return line;
}

// The run's header line in the log, once the window (or the headless frame) is up.
void LogRunHeader(const engine::App& app, const engine::RunOptions& options,
                  const std::filesystem::path& dataDir, const Autoplay& play) {
  salvo::Logger::Log(salvo::Logger::Level::Info, [&] {
    const engine::AppInfo info;
    std::string line = "Run: salvo " + info.Version() + " (build " +
                       (info.BuildId().empty() ? std::string("-") : info.BuildId()) + ") on " +
                       info.Platform() + " (" + info.OperatingSystem() + ", " + info.DeviceModel() +
                       "); video " + app.VideoDriver() + ", audio " + app.AudioDriver() +
                       "; window " + std::to_string(options.windowWidth) + "x" +
                       std::to_string(options.windowHeight) + ", device " +
                       (options.device.empty() ? std::string("desktop") : options.device) +
                       "; data " + (dataDir.empty() ? std::string("(memory)") : dataDir.string());
    if (options.Has("--autoplay"))
      line += "; player " +
              std::string(play.player.strength == salvo::AutoPlayer::Strength::STRONG ? "strong"
                                                                                      : "simple") +
              ", seed " + std::to_string(play.player.seed);
    return line;
  });
}

int RunGame(salvo::GameSceneBuilder::Resources& resources, const engine::RunOptions& options,
            const std::optional<std::filesystem::path>& dataDir, const Autoplay& play,
            const std::string& commandLine, const engine::LaunchRequest& launch,
            const std::optional<std::filesystem::path>& launchSocket) {
  salvo::PlayerStores stores = salvo::OpenPlayerStores(dataDir.value_or(std::filesystem::path()));
  resources.settings = stores.settings.get();
  resources.credentials = stores.credentials.get();
  salvo::GameSceneBuilder::Options sceneOptions;
  if (std::optional<std::string> remote = options.Value("--remote"))
    sceneOptions.remoteOverride = *remote;
  if (options.Has("--banner")) {
    // Every banner fills; the rest of the inventory as shipped.
    salvo::AdInventory ads = salvo::AdInventory::Load(salvo::AdInventory::DefaultPath());
    ads.banner = salvo::AdInventory::Filling().banner;
    sceneOptions.adInventory = ads;
  }
  sceneOptions.backend = options.Value("--backend").value_or("");
  sceneOptions.dataDir = stores.dataDir;
  if (const std::string* token = launch.Extra(salvo::NotificationManager::MESSAGE_TOKEN))
    sceneOptions.launchMessageToken = *token;
  const bool autoplay = options.Has("--autoplay");
  // A callback that throws is reported and the game goes on; the report is kept for later.
  // The level being played, for a crash report; none before the game scene is there.
  engine::Ref<salvo::GameSceneContext> context;
  if (!stores.dataDir.empty()) {
    const engine::AppInfo info;
    engine::CrashReports::Details details;
    details.platform =
        info.Platform() + " (" + info.OperatingSystem() + ", " + info.DeviceModel() + ")";
    details.commandLine = commandLine;
    details.place = [&context] {
      return context ? "level " + std::to_string(context->CurrentLevel()) : std::string("no level");
    };
    details.logTail = [] { return salvo::Logger::LastLines(engine::CrashReports::kLogLines); };
    engine::CrashReports::Install(
        engine::CrashReports(stores.dataDir, info.Version(), std::move(details)));
  }
  engine::App app(options);
  const int code = app.Run([&](engine::Engine& engine, const engine::RunOptions&) {
    LogRunHeader(app, options, stores.dataDir, play);
    UseNetwork(engine, resources.configs);
    if (launchSocket)
      salvo::LaunchForwarding::Listen(engine, *launchSocket, engine::Diagnostics::Warn);
    // The loading scene opens first and brings the game scene in when it is ready.
    salvo::LoadingSceneBuilder::Install(
        engine, resources, sceneOptions, [&](salvo::GameSceneBuilder::GameScene& game) {
          context = game.context;
          if (!autoplay) return;
          // Before the scene's first frame reads the progress: the level is where play starts.
          if (play.startLevel > 0) {
            game.storage->SetCurrentLevel(play.startLevel);
            game.storage->SetIsFirstEntrance(false);
          }
          salvo::AutoPlayer::Scene surface = salvo::AutoPlayerSurface(game, resources.configs);
          engine::GameObject& player = game.scene->CreateObject("AutoPlayer");
          // A level is told only once its result is on disk; play goes on meanwhile.
          auto& told = player.AddComponent<salvo::WrittenLines>(*stores.settings,
                                                                [](const std::string& line) {
                                                                  std::printf("%s\n", line.c_str());
                                                                  std::fflush(stdout);
                                                                });
          player.AddComponent<salvo::AutoPlayer>(
              surface, play.levels, play.player,
              [&told](const salvo::LevelReport& result) { told.Add(result.ToJson()); },
              [&engine, &told] {
                told.TellAll();
                engine.Quit();
              });
        });
  });
  // The last level's events were sent in the last frames: give them a moment to arrive.
  app.engine().http.Flush(kFlushMs);
  salvo::Logger::Log(salvo::Logger::Level::Info, [&] {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", app.engine().time.UnscaledTime());
    return "Run ended: exit code " + std::to_string(code) + " after " + seconds +
           " s; the last level " +
           (context ? std::to_string(context->CurrentLevel()) : std::string("none"));
  });
  return code;
}

// The flag wins over SALVO_LOG; a log asked for by name that cannot be written is refused.
engine::Result<void> OpenLog(const engine::RunOptions& options) {
  std::optional<std::string> log = options.Value("--log");
  if (!log) return {};
  std::string why;
  if (salvo::Logger::Open(*log, why)) return {};
  return engine::Error{"", "", "--log names a file that cannot be written: " + why};
}

// The settings and the level catalogue: a broken settings file or a missing or broken
// catalogue is a packaging fault, and the game never starts without them. With a data folder
// (the game's) a binary copy of the levels kept there spares later starts the JSON.
engine::Result<salvo::GameSceneBuilder::Resources> LoadResources(
    const std::filesystem::path& levelCache) {
  engine::Result<salvo::Configs> settings =
      salvo::Configs::Load(salvo::Configs::DefaultSettingsPath());
  if (!settings.Ok()) return std::move(settings).Error();
  salvo::GameSceneBuilder::Resources resources;
  engine::Result<void> loaded = salvo::LevelCatalogueLoader::Load(
      salvo::LevelCatalogueLoader::DefaultFolder(), settings->BlockSize(), resources.levels,
      resources.content, levelCache);
  if (!loaded.Ok()) return std::move(loaded).Error();
  resources.configs = std::move(settings).Value();
  return resources;
}

int RunScreen(salvo::GameSceneBuilder::Resources& resources, salvo::EView screen,
              const engine::RunOptions& options) {
  engine::App app(options);
  return app.Run([&](engine::Engine& engine, const engine::RunOptions&) {
    salvo::ScreenPreview::Options preview =
        salvo::ScreenPreview::OptionsFor(options.Value("--screen").value_or(""));
    if (options.Has("--banner")) preview.banner = salvo::ScreenPreview::Banner::TOP;
    salvo::ScreenPreview::ApplyName(options.Value("--screen").value_or(""), preview);
    salvo::ScreenPreview::Build(engine, screen, resources, preview);
  });
}

int RunDemo(const engine::RunOptions& options) {
  engine::App app(options);
  return app.Run(salvo::DemoScene::Build);
}

int RunSandbox(const engine::RunOptions& options) {
  // Headless with no frame, time or screenshot limit: the sandbox ends itself.
  const bool unlimited = options.headless && !options.Limited();
  engine::App app(options);
  return app.Run([unlimited](engine::Engine& engine, const engine::RunOptions&) {
    salvo::SandboxScene::Build(engine, unlimited ? 10.0 : 0.0);
  });
}

int Main(int argc, char** argv) {
  // The command line first: --help and a mistyped flag need no files.
  engine::Result<engine::RunOptions> options = salvo::app::ParseCommandLine(argc, argv);
  if (!options.Ok()) return BadCommandLine(options.Error());
  if (options->help) {
    std::printf("%s", salvo::app::Usage().c_str());
    return 0;
  }
  if (options->Has("--install-desktop-entry")) {
    engine::Result<std::filesystem::path> written = salvo::LaunchForwarding::InstallDesktopEntry();
    if (!written.Ok()) {
      std::fprintf(stderr, "salvo: cannot write the desktop entry: %s\n",
                   written.Error().ToString().c_str());
      return 1;
    }
    std::printf("desktop entry written: %s\n", written->string().c_str());
    return 0;
  }
  engine::Result<Plan> plan = salvo::app::PlanRun(*options);
  if (!plan.Ok()) return Refused(plan.Error());
  if (engine::Result<void> log = OpenLog(*options); !log.Ok()) return Refused(log.Error());
  salvo::Logger::Info("Command line:", CommandLine(argc, argv));

  // A link or a push message for a game that already runs goes to it, and this launch ends.
  // Headless runs are the tools' and tests': they neither hand over nor listen.
  engine::LaunchRequest launch;
  std::optional<std::filesystem::path> launchSocket;
  if (plan->mode == salvo::app::GAME) {
    launch = salvo::LaunchForwarding::FromCommandLine(*options, engine::Diagnostics::Warn);
    options->url = launch.url;
    if (!options->headless) launchSocket = salvo::LaunchForwarding::SocketPath();
    if (launchSocket && !launch.Empty() &&
        salvo::LaunchForwarding::ForwardToRunningGame(*launchSocket, launch,
                                                      engine::Diagnostics::Warn)) {
      std::printf("salvo: handed to the running game\n");
      return 0;
    }
  }

  engine::Result<std::filesystem::path> assets =
      engine::AssetFolder::Choose(options->Value("--assets"), "--assets", kAssetFiles);
  if (!assets.Ok()) return Refused(assets.Error());
  engine::AssetFolder::Set(*assets);
  salvo::Logger::Info("Assets: ", assets->string());

  engine::Result<salvo::GameSceneBuilder::Resources> resources = LoadResources(
      plan->mode != salvo::app::GAME
          ? std::filesystem::path()
          : plan->dataDir.value_or(engine::DataFolder::Default(salvo::PlayerStores::APP_FOLDER)));
  if (!resources.Ok()) return Failed(resources.Error());

  switch (plan->mode) {
    case salvo::app::FIELD:
      return RunField(resources->configs, *resources, plan->field, *options);
    case salvo::app::SCREEN:
      return RunScreen(*resources, plan->screen, *options);
    case salvo::app::DEMO:
      return RunDemo(*options);
    case salvo::app::SANDBOX:
      return RunSandbox(*options);
    case salvo::app::GAME:
      break;
  }
  return RunGame(*resources, *options, plan->dataDir, plan->play, CommandLine(argc, argv), launch,
                 launchSocket);
}

}  // namespace

int main(int argc, char** argv) {
  // Warnings from anywhere below reach the terminal and the log.
  salvo::InstallWarningSink();
  // The run itself stops with its own line (engine::App); this catches what fails before it,
  // such as an allocation while the catalogue loads: one line and exit 1, never an abort.
  try {
    return Main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "salvo: cannot start: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "salvo: cannot start: an exception that is not a std::exception\n");
  }
  return 1;
}
