// salvo: the game. With no mode flag it plays; `--headless --autoplay N` lets the built-in
// player play N levels. `--demo` shows the engine's drawing, `--sandbox` its proving ground,
// `--screen NAME` one screen alone and `--field LAYOUT.json` the play field with one layout.
// One table below holds every flag of every mode; `--help` prints it.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
#include "engine/platform/HttpUrl.h"
#include "engine/platform/NumberText.h"
#include "flow/AutoPlayer.h"
#include "flow/GameSceneContext.h"
#include "progress/PlayerStores.h"
#include "progress/StorageController.h"
#include "progress/WrittenLines.h"
#include "scenes/AutoPlayerSurface.h"
#include "scenes/GameSceneBuilder.h"
#include "scenes/LoadingSceneBuilder.h"
#include "util/Logger.h"
#include "util/WarningSink.h"

namespace {

using engine::Flag;
using Takes = engine::Flag::Takes;

// What the program runs; each game flag says in which of these it means something.
enum Mode : unsigned { GAME = 1, FIELD = 2, SANDBOX = 4, DEMO = 8, SCREEN = 16 };
// Each mode is one bit, so a flag's modes are a sum of them: GAME | FIELD is 3, and testing it
// with & against either gives non-zero. A new mode also needs its place here, in ModeFlag and in
// the lists that Where and ChooseMode walk.
constexpr unsigned ANY_MODE = GAME | FIELD | SANDBOX | DEMO | SCREEN;

// What an assets folder named by --assets must hold for the game to start.
constexpr std::string_view kAssetFiles[] = {"config/settings.json", "config/remote_defaults.json",
                                            "levels/levels_db.json", "levels/content.json"};

// How long a quitting game waits for its last backend requests, in wall-clock milliseconds.
constexpr int kFlushMs = 1500;

struct GameFlag {
  Flag flag;
  unsigned modes;
};

// Taken from ScreenPreview so that the help and the refusal in main list the same names.
std::string ScreenHelp() {
  return std::string("one screen alone: ") + salvo::ScreenPreview::Names();
}

const std::vector<GameFlag>& GameFlags() {
  static const std::string screenHelp = ScreenHelp();
  static const std::vector<GameFlag> flags = {
      {{"--autoplay", Takes::VALUE, "N",
        "the built-in player plays N levels, prints one JSON line each and quits",
        "a number of levels"},
       GAME},
      {{"--data-dir", Takes::VALUE, "DIR",
        "keep the player's data in DIR (default: $XDG_DATA_HOME/salvo)", "a folder"},
       GAME},
      {{"--remote", Takes::VALUE, "FILE",
        "remote values over the shipped defaults (the game, or --field --level N)",
        "a file of remote values"},
       GAME | FIELD},
      {{"--backend", Takes::VALUE, "URL",
        "the backend's base address for this run, e.g. http://127.0.0.1:18471/ (the game)",
        "a backend address"},
       GAME},
      {{"--banner", Takes::NOTHING, "",
        "the ad stand-in shows its test banners (the game, --screen)", ""},
       GAME},
      {{"--field", Takes::OPTIONAL_VALUE, "LAYOUT.json",
        "the play field alone with one layout file, or with --level N",
        "a layout file (or none, with --level N)"},
       FIELD},
      {{"--level", Takes::VALUE, "N",
        "with --field: level N of the shipped catalogue; with --autoplay: the level to start at",
        "a level number"},
       GAME | FIELD},
      {{"--player", Takes::VALUE, "simple|strong",
        "with --autoplay: the built-in player's strength (default simple)", "simple or strong"},
       GAME},
      {{"--seed", Takes::VALUE, "N", "with --autoplay: seed of the player's choices (default 1)",
        "a number"},
       GAME},
      {{"--autoplay-shots", Takes::VALUE, "N",
        "with --field: fire N shots (30 to 150 degrees), one JSON line each, then quit",
        "a number of shots"},
       FIELD},
      {{"--demo-drag", Takes::VALUE, "ANGLE",
        "with --field: hold a drag toward ANGLE degrees (to picture the aim line)",
        "an angle in degrees"},
       FIELD},
      {{"--sandbox", Takes::NOTHING, "", "the engine's proving ground (headless: ends after 10 s)",
        ""},
       SANDBOX},
      {{"--demo", Takes::NOTHING, "", "the engine's drawing demo (headless: needs --screenshot)",
        ""},
       DEMO},
      {{"--screen", Takes::VALUE, "NAME", screenHelp, "a screen name"}, SCREEN},
      {{"--assets", Takes::VALUE, "DIR",
        "read the assets from DIR (default: the installed ones, else the source tree's)",
        "a folder"},
       ANY_MODE},
      {{"--log", Takes::VALUE, "FILE", "write the diagnostic log to FILE (as SALVO_LOG=FILE does)",
        "a file name"},
       ANY_MODE},
  };
  return flags;
}

std::vector<Flag> ProgramFlags() {
  std::vector<Flag> flags;
  for (const GameFlag& g : GameFlags())
    flags.push_back(g.flag);
  return flags;
}

// Null for a name outside the table, such as the engine's own --headless; ChooseMode then lets the
// flag through whatever the mode.
const GameFlag* FindGameFlag(std::string_view name) {
  for (const GameFlag& g : GameFlags())
    if (g.flag.name == name) return &g;
  return nullptr;
}

constexpr const char* kHeader =
    "usage: salvo [FLAGS]\n"
    "With no mode flag, the game in a 540 x 960 window. Modes: --field, --sandbox, --demo, "
    "--screen.\n"
    "Headless runs must end: the game by --autoplay, --screenshot, --frames or --seconds; "
    "--screen\n"
    "by --screenshot, --frames or --seconds; --demo by --screenshot. --field and --sandbox end by\n"
    "themselves (after their shots, or after 3 s and 10 s).\n"
    "flags:\n";

std::string Usage() {
  std::vector<Flag> flags = ProgramFlags();
  return engine::RunOptions::Usage(kHeader, flags);
}

// Exit code 2 stands for a command line that was turned down, here with the whole usage text
// because the words themselves did not parse. Settings, levels or a layout that fail to load give
// 1.
int BadCommandLine(const std::string& why) {
  std::fprintf(stderr, "salvo: %s\n%s", why.c_str(), Usage().c_str());
  return 2;
}

// A run that is refused for what its flags ask, not for how they are written.
int Refused(const std::string& why) {
  std::fprintf(stderr, "salvo: %s (salvo --help lists the flags)\n", why.c_str());
  return 2;
}

const char* ModeFlag(Mode mode) {
  // No default, so a compiler that warns of unhandled enum values points here when a mode is
  // added. GAME gives an empty string: it is what runs when none of the mode flags is given.
  switch (mode) {
    case FIELD:
      return "--field";
    case SANDBOX:
      return "--sandbox";
    case DEMO:
      return "--demo";
    case SCREEN:
      return "--screen";
    case GAME:
      break;
  }
  return "";
}

// Turns a set of modes into words for an error: GAME | FIELD becomes "in the game or with
// --field".
std::string Where(unsigned modes) {
  std::string where;
  for (Mode m : {GAME, FIELD, SANDBOX, DEMO, SCREEN}) {
    if (!(modes & m)) continue;
    if (!where.empty()) where += " or ";
    where += m == GAME ? std::string("in the game") : std::string("with ") + ModeFlag(m);
  }
  return where;
}

// The mode the flags ask for, or an error when they name two or a flag that means nothing in
// it.
engine::Result<Mode> ChooseMode(const engine::RunOptions& options) {
  // GAME also means that no mode flag has been seen yet, so the first one is taken, the same one
  // again is harmless, and a different second one is an error.
  Mode mode = GAME;
  for (const engine::GivenFlag& given : options.given) {
    for (Mode asked : {FIELD, SANDBOX, DEMO, SCREEN}) {
      if (given.name != ModeFlag(asked)) continue;
      if (mode != GAME && mode != asked) {
        return engine::Error{"", "",
                             std::string(ModeFlag(mode)) + " and " + ModeFlag(asked) +
                                 " are two modes; give one of them"};
      }
      mode = asked;
    }
  }
  // A second pass, since a flag may stand before the mode flag on the command line and can be
  // judged only once the mode is settled. Giving --banner with --field ends here with "--banner
  // works only in the game, not with --field".
  for (const engine::GivenFlag& given : options.given) {
    const GameFlag* g = FindGameFlag(given.name);
    if (g && !(g->modes & mode)) {
      return engine::Error{
          "", "",
          given.name + " works only " + Where(g->modes) +
              (mode == GAME ? std::string() : std::string(", not with ") + ModeFlag(mode))};
    }
  }
  return mode;
}

// Fine when something ends a headless run in `mode`, or why it would never end.
engine::Result<void> EndsWhenHeadless(Mode mode, const engine::RunOptions& options) {
  if (!options.headless) return {};
  switch (mode) {
    case GAME:
      if (options.Limited() || options.Has("--autoplay")) return {};
      return engine::Error{"", "",
                           "a headless game never ends by itself: add --autoplay N, --screenshot "
                           "FILE, --frames N or --seconds S"};
    case SCREEN:
      if (options.Limited()) return {};
      return engine::Error{"", "",
                           "a headless --screen never ends by itself: add --screenshot FILE, "
                           "--frames N or --seconds S"};
    case DEMO:
      // Stricter than the other modes: a frame or time limit alone does not pass, because the
      // demo's only headless product is the picture.
      if (!options.screenshotPath.empty()) return {};
      return engine::Error{"", "",
                           "--headless --demo draws only into a picture: add --screenshot FILE "
                           "(and --at SECONDS)"};
    case FIELD:    // quits after its shots, or after a few seconds
    case SANDBOX:  // quits after ten seconds
      break;
  }
  return {};
}

// Zero passes, so a caller that needs at least 1 checks that itself. After a false return out may
// already hold the refused number, as with -5, and must not be used.
bool ParseCount(const std::string& text, int& out) {
  return engine::ParseNumber(text, out) && out >= 0;
}

int RunField(const salvo::Configs& configs, salvo::GameSceneBuilder::Resources& resources,
             const salvo::FieldMode::Options& field, const engine::RunOptions& options) {
  // Each line is flushed as it is printed, so a program reading through a pipe gets it at once and
  // not when a buffer fills.
  salvo::FieldMode mode(configs, field, [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  });
  // Only --level N needs the catalogue. It is moved, not copied, so resources no longer holds the
  // levels afterwards; main returns straight after RunField and does not read them again.
  if (field.level > 0) mode.SetCatalogue(std::move(resources.levels), std::move(resources.content));
  // Loaded before the App is made, so a bad layout ends with code 1 without one.
  if (engine::Result<void> loaded = mode.Load(); !loaded.Ok()) {
    std::fprintf(stderr, "salvo: %s\n", loaded.Error().ToString().c_str());
    return 1;
  }
  engine::App app(options);
  const int code = app.Run(
      [&mode](engine::Engine& engine, const engine::RunOptions& run) { mode.Build(engine, run); });
  // The mode can hold an error after the run; it then decides the exit code, whatever app.Run
  // returned.
  if (!mode.Error().empty()) {
    std::fprintf(stderr, "salvo: %s\n", mode.Error().c_str());
    return 1;
  }
  return code;
}

// What --autoplay, --level, --player and --seed ask of the built-in player.
struct Autoplay {
  int levels = 0;
  int startLevel = 0;  // 0: where the stored progress is
  salvo::AutoPlayer::Options player;
};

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

// The words of the command line as typed (no secret is ever given there).
std::string CommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 0; i < argc; ++i)
    line += std::string(" ") + argv[i];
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
            const std::string& commandLine) {
  salvo::PlayerStores stores = salvo::OpenPlayerStores(dataDir.value_or(std::filesystem::path()));
  resources.settings = stores.settings.get();
  resources.credentials = stores.credentials.get();
  salvo::GameSceneBuilder::Options sceneOptions;
  if (std::optional<std::string> remote = options.Value("--remote"))
    sceneOptions.remoteOverride = *remote;
  sceneOptions.bannerFill = options.Has("--banner");
  sceneOptions.backend = options.Value("--backend").value_or("");
  sceneOptions.dataDir = stores.dataDir;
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
              [&told](const salvo::AutoPlayer::Result& result) { told.Add(result.ToJson()); },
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

int Main(int argc, char** argv) {
  // The command line first: --help and a mistyped flag need no files.
  std::string error;
  const std::vector<Flag> programFlags = ProgramFlags();
  std::optional<engine::RunOptions> options =
      engine::RunOptions::Parse(argc, argv, error, programFlags);
  if (!options) return BadCommandLine(error);
  if (options->help) {
    std::printf("%s", Usage().c_str());
    return 0;
  }
  engine::Result<Mode> mode = ChooseMode(*options);
  if (!mode.Ok()) return Refused(mode.Error().ToString());

  std::optional<salvo::FieldMode::Options> field;
  std::optional<salvo::EView> screen;
  std::optional<std::filesystem::path> dataDir;
  Autoplay play;
  switch (*mode) {
    case FIELD: {
      auto parsed = salvo::FieldMode::Parse(options->rest);
      if (!parsed.Ok()) return Refused(parsed.Error().ToString());
      field = std::move(parsed).Value();
      if (!field) return Refused("--field needs a layout file or --level N, not both");
      break;
    }
    case SCREEN:
      screen = salvo::ScreenPreview::Parse(options->Value("--screen").value_or(""));
      if (!screen)
        return Refused(std::string("--screen takes one of: ") + salvo::ScreenPreview::Names());
      break;
    case GAME: {
      auto given = salvo::PlayerStores::DataDirArgument(options->rest);
      if (!given.Ok()) return Refused(given.Error().ToString());
      dataDir = std::move(given).Value();
    }
      if (std::optional<std::string> autoplay = options->Value("--autoplay");
          autoplay && !ParseCount(*autoplay, play.levels))
        return Refused("--autoplay takes a number of levels");
      for (const char* flag : {"--level", "--player", "--seed"})
        if (options->Has(flag) && !options->Has("--autoplay"))
          return Refused(std::string(flag) + " works only with --autoplay or --field");
      if (std::optional<std::string> level = options->Value("--level");
          level && (!ParseCount(*level, play.startLevel) || play.startLevel < 1))
        return Refused("--level takes a level number from 1");
      if (std::optional<std::string> player = options->Value("--player")) {
        if (*player == "strong")
          play.player.strength = salvo::AutoPlayer::Strength::STRONG;
        else if (*player != "simple")
          return Refused("--player takes simple or strong");
      }
      if (std::optional<std::string> backend = options->Value("--backend")) {
        std::string why;
        if (!engine::ParseHttpUrl(*backend, why))
          return Refused("--backend takes an http or https address: " + why);
        if (backend->back() != '/')
          return Refused("--backend takes an address that ends with \"/\"");
      }
      if (std::optional<std::string> seed = options->Value("--seed")) {
        int value = 0;
        if (!ParseCount(*seed, value)) return Refused("--seed takes a number from 0");
        play.player.seed = static_cast<std::uint32_t>(value);
      }
      break;
    case SANDBOX:
    case DEMO:
      break;
  }
  if (engine::Result<void> ends = EndsWhenHeadless(*mode, *options); !ends.Ok())
    return Refused(ends.Error().ToString());

  // The flag wins over SALVO_LOG; a log asked for by name that cannot be written is refused,
  // in one line.
  if (std::optional<std::string> log = options->Value("--log")) {
    std::string why;
    if (!salvo::Logger::Open(*log, why))
      return Refused("--log names a file that cannot be written: " + why);
  }
  salvo::Logger::Info("Command line:", CommandLine(argc, argv));
  std::optional<std::filesystem::path> assets =
      engine::AssetFolder::Choose(options->Value("--assets"), "--assets", kAssetFiles, error);
  if (!assets) return Refused(error);
  engine::AssetFolder::Set(*assets);
  salvo::Logger::Info("Assets: ", assets->string());

  // A broken settings file is a packaging fault: say which file and field, and stop.
  engine::Result<salvo::Configs> settings =
      salvo::Configs::Load(salvo::Configs::DefaultSettingsPath());
  if (!settings.Ok()) {
    std::fprintf(stderr, "salvo: %s\n", settings.Error().ToString().c_str());
    return 1;
  }
  // So is a missing or broken level catalogue: the game never starts without its levels.
  // The game keeps a binary copy of the levels in its data folder, so later starts skip the JSON.
  salvo::GameSceneBuilder::Resources resources;
  const std::filesystem::path levelCache =
      *mode != GAME
          ? std::filesystem::path()
          : dataDir.value_or(engine::DataFolder::Default(salvo::PlayerStores::APP_FOLDER));
  if (auto loaded = salvo::LevelCatalogueLoader::Load(salvo::LevelCatalogueLoader::DefaultFolder(),
                                                      settings->BlockSize(), resources.levels,
                                                      resources.content, levelCache);
      !loaded.Ok()) {
    std::fprintf(stderr, "salvo: %s\n", loaded.Error().ToString().c_str());
    return 1;
  }
  resources.configs = *settings;

  switch (*mode) {
    case FIELD:
      return RunField(*settings, resources, *field, *options);
    case SCREEN: {
      engine::App app(*options);
      return app.Run([&](engine::Engine& engine, const engine::RunOptions&) {
        salvo::ScreenPreview::Options preview;
        if (options->Has("--banner")) preview.banner = salvo::ScreenPreview::Banner::TOP;
        salvo::ScreenPreview::Build(engine, *screen, resources, preview);
      });
    }
    case DEMO: {
      engine::App app(*options);
      return app.Run(salvo::DemoScene::Build);
    }
    case SANDBOX: {
      // Headless with no frame, time or screenshot limit: the sandbox ends itself.
      const bool unlimited = options->headless && !options->Limited();
      engine::App app(*options);
      return app.Run([unlimited](engine::Engine& engine, const engine::RunOptions&) {
        salvo::SandboxScene::Build(engine, unlimited ? 10.0 : 0.0);
      });
    }
    case GAME:
      break;
  }
  return RunGame(resources, *options, dataDir, play, CommandLine(argc, argv));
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
