#include "app/CommandLine.h"

#include <cstdint>
#include <string_view>

#include "dev/ScreenPreview.h"
#include "engine/platform/HttpUrl.h"
#include "engine/platform/NumberText.h"
#include "progress/PlayerStores.h"
#include "services/LaunchForwarding.h"

namespace salvo::app {

namespace {

using engine::Flag;
using Takes = engine::Flag::Takes;

constexpr unsigned ANY_MODE = GAME | FIELD | SANDBOX | DEMO | SCREEN;

struct GameFlag {
  Flag flag;
  unsigned modes;
};

// What the player reads: the line is the whole message, with no file or place before it.
engine::Error Refusal(std::string message) {
  return engine::Error{"", "", std::move(message)};
}

std::string ScreenHelp() {
  return std::string("one screen alone: ") + ScreenPreview::Names();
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
      {{"--message-token", Takes::VALUE, "T",
        "the game is opened from the push message T (handed to a running game if one runs)",
        "a message token"},
       GAME},
      {{"--install-desktop-entry", Takes::NOTHING, "",
        "write the desktop entry that opens salvo:// links with this program, and exit", ""},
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

const GameFlag* FindGameFlag(std::string_view name) {
  for (const GameFlag& g : GameFlags())
    if (g.flag.name == name) return &g;
  return nullptr;
}

constexpr const char* kHeader =
    "usage: salvo [FLAGS] [salvo://LINK]\n"
    "With no mode flag, the game in a 540 x 960 window. Modes: --field, --sandbox, --demo, "
    "--screen.\n"
    "Headless runs must end: the game by --autoplay, --screenshot, --frames or --seconds; "
    "--screen\n"
    "by --screenshot, --frames or --seconds; --demo by --screenshot. --field and --sandbox end by\n"
    "themselves (after their shots, or after 3 s and 10 s).\n"
    "A salvo:// link given alone is the same as --url LINK.\n"
    "flags:\n";

const char* ModeFlag(Mode mode) {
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
  Mode mode = GAME;
  for (const engine::GivenFlag& given : options.given) {
    for (Mode asked : {FIELD, SANDBOX, DEMO, SCREEN}) {
      if (given.name != ModeFlag(asked)) continue;
      if (mode != GAME && mode != asked) {
        return Refusal(std::string(ModeFlag(mode)) + " and " + ModeFlag(asked) +
                       " are two modes; give one of them");
      }
      mode = asked;
    }
  }
  for (const engine::GivenFlag& given : options.given) {
    const GameFlag* g = FindGameFlag(given.name);
    if (g && !(g->modes & mode)) {
      return Refusal(given.name + " works only " + Where(g->modes) +
                     (mode == GAME ? std::string() : std::string(", not with ") + ModeFlag(mode)));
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
      return Refusal(
          "a headless game never ends by itself: add --autoplay N, --screenshot FILE, --frames N "
          "or --seconds S");
    case SCREEN:
      if (options.Limited()) return {};
      return Refusal(
          "a headless --screen never ends by itself: add --screenshot FILE, --frames N or "
          "--seconds S");
    case DEMO:
      if (!options.screenshotPath.empty()) return {};
      return Refusal(
          "--headless --demo draws only into a picture: add --screenshot FILE (and --at "
          "SECONDS)");
    case FIELD:    // quits after its shots, or after a few seconds
    case SANDBOX:  // quits after ten seconds
      break;
  }
  return {};
}

bool ParseCount(const std::string& text, int& out) {
  return engine::ParseNumber(text, out) && out >= 0;
}

engine::Result<FieldMode::Options> FieldPlan(const engine::RunOptions& options) {
  engine::Result<std::optional<FieldMode::Options>> parsed = FieldMode::Parse(options.rest);
  if (!parsed.Ok()) return std::move(parsed).Error();
  if (!parsed.Value()) return Refusal("--field needs a layout file or --level N, not both");
  return std::move(*parsed.Value());
}

engine::Result<EView> ScreenPlan(const engine::RunOptions& options) {
  std::optional<EView> screen = ScreenPreview::Parse(options.Value("--screen").value_or(""));
  if (!screen) return Refusal(std::string("--screen takes one of: ") + ScreenPreview::Names());
  return *screen;
}

// The game's own flags: where the data is kept, the built-in player and the backend.
engine::Result<void> GamePlan(const engine::RunOptions& options, Plan& plan) {
  engine::Result<std::optional<std::filesystem::path>> dataDir =
      PlayerStores::DataDirArgument(options.rest);
  if (!dataDir.Ok()) return std::move(dataDir).Error();
  plan.dataDir = std::move(dataDir).Value();

  Autoplay& play = plan.play;
  if (std::optional<std::string> autoplay = options.Value("--autoplay");
      autoplay && !ParseCount(*autoplay, play.levels))
    return Refusal("--autoplay takes a number of levels");
  for (const char* flag : {"--level", "--player", "--seed"})
    if (options.Has(flag) && !options.Has("--autoplay"))
      return Refusal(std::string(flag) + " works only with --autoplay or --field");
  if (std::optional<std::string> level = options.Value("--level");
      level && (!ParseCount(*level, play.startLevel) || play.startLevel < 1))
    return Refusal("--level takes a level number from 1");
  if (std::optional<std::string> player = options.Value("--player")) {
    if (*player == "strong")
      play.player.strength = AutoPlayer::Strength::STRONG;
    else if (*player != "simple")
      return Refusal("--player takes simple or strong");
  }
  if (std::optional<std::string> backend = options.Value("--backend")) {
    std::string why;
    if (!engine::ParseHttpUrl(*backend, why))
      return Refusal("--backend takes an http or https address: " + why);
    if (backend->back() != '/') return Refusal("--backend takes an address that ends with \"/\"");
  }
  if (std::optional<std::string> seed = options.Value("--seed")) {
    int value = 0;
    if (!ParseCount(*seed, value)) return Refusal("--seed takes a number from 0");
    play.player.seed = static_cast<std::uint32_t>(value);
  }
  return {};
}

}  // namespace

std::vector<engine::Flag> ProgramFlags() {
  std::vector<Flag> flags;
  for (const GameFlag& g : GameFlags())
    flags.push_back(g.flag);
  return flags;
}

std::string Usage() {
  std::vector<Flag> flags = ProgramFlags();
  return engine::RunOptions::Usage(kHeader, flags);
}

engine::Result<engine::RunOptions> ParseCommandLine(int argc, const char* const* argv) {
  const std::vector<Flag> flags = ProgramFlags();
  // The desktop passes a link as a bare argument.
  const std::vector<std::string> args = LaunchForwarding::WithBareLink(argc, argv);
  std::vector<const char*> argp;
  for (const std::string& arg : args)
    argp.push_back(arg.c_str());
  return engine::RunOptions::Parse(argc, argp.data(), flags);
}

engine::Result<Plan> PlanRun(const engine::RunOptions& options) {
  engine::Result<Mode> mode = ChooseMode(options);
  if (!mode.Ok()) return std::move(mode).Error();
  Plan plan;
  plan.mode = *mode;
  switch (plan.mode) {
    case FIELD: {
      engine::Result<FieldMode::Options> field = FieldPlan(options);
      if (!field.Ok()) return std::move(field).Error();
      plan.field = std::move(field).Value();
      break;
    }
    case SCREEN: {
      engine::Result<EView> screen = ScreenPlan(options);
      if (!screen.Ok()) return std::move(screen).Error();
      plan.screen = *screen;
      break;
    }
    case GAME: {
      engine::Result<void> game = GamePlan(options, plan);
      if (!game.Ok()) return std::move(game).Error();
      break;
    }
    case SANDBOX:
    case DEMO:
      break;
  }
  engine::Result<void> ends = EndsWhenHeadless(plan.mode, options);
  if (!ends.Ok()) return std::move(ends).Error();
  return plan;
}

}  // namespace salvo::app
