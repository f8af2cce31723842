// salvo-balance: how hard the levels are for the built-in player.
//
//   salvo-balance --levels A-B [--runs K] --out DIR [--jobs N] [--series default|off|on|both]
//                 [--compare OLD.json] [--player strong|simple] [--salvo PATH] [--assets DIR]
//
// Plays every level of the range K times, each play with its own seed, as separate headless
// runs of the game (one process a play: the engine is not for threads), on N processes at a
// time; a progress bar goes to the terminal. By default the game runs with the shipped remote
// values, what a player gets, and the series is named by the shipped ability switch; the "off"
// series switches the ability buttons off through a remote value, "on" switches them on. A win
// counts only when no continue was taken. Writes DIR/balance.json (with each level's brick
// count and number sum from the level database) and DIR/balance.png.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "balance/BalanceReport.h"
#include "content/Configs.h"
#include "content/LevelCatalogueLoader.h"
#include "content/LevelsBricksDatabase.h"
#include "content/LevelsContentDatabase.h"
#include "engine/platform/AssetFolder.h"
#include "engine/platform/NumberText.h"
#include "engine/platform/RunOptions.h"
#include "field/SpawnerBallController.h"
#include "services/RemoteConfigsManager.h"
#include "util/WarningSink.h"

// Handed to posix_spawn in Spawn, so each play inherits this program's whole environment. POSIX
// leaves the declaration to the program.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using engine::Flag;
using Takes = engine::Flag::Takes;

constexpr std::string_view kAssetFiles[] = {"config/settings.json", "levels/levels_db.json",
                                            "levels/content.json"};
// A play that has not ended after this many game seconds is stopped and counts as not won.
constexpr const char* kPlayLimitSeconds = "3600";

// One table serves both the parser in main and the help text in Usage. A flag added here also
// needs a branch in main's loop, which passes over names it has no branch for, and a mention in
// the usage line, which is written by hand.
constexpr Flag kFlags[] = {
    {"--levels", Takes::VALUE, "A-B", "the levels to play, e.g. 1-60", "a range like 1-60"},
    {"--runs", Takes::VALUE, "K", "plays of each level, each with its own seed (default 10)",
     "a number of plays"},
    {"--out", Takes::VALUE, "DIR", "where balance.json and balance.png go", "a folder"},
    {"--jobs", Takes::VALUE, "N", "plays at a time (default: one per core)", "a number"},
    {"--series", Takes::VALUE, "default|off|on|both",
     "the shipped remote values (default), abilities off, on, or both series",
     "default, off, on or both"},
    {"--compare", Takes::VALUE, "OLD.json", "draw an earlier balance.json under this run",
     "a balance.json"},
    {"--player", Takes::VALUE, "strong|simple", "the built-in player (default strong)",
     "strong or simple"},
    {"--salvo", Takes::VALUE, "PATH", "the game program (default: salvo beside this one)",
     "a program"},
    {"--assets", Takes::VALUE, "DIR",
     "the assets folder (default: the installed one, else the source tree's)", "a folder"},
    {"--help", Takes::NOTHING, "", "print this list of flags and exit", ""},
};

std::string Usage() {
  return "usage: salvo-balance --levels A-B [--runs K] --out DIR [--jobs N] [--series "
         "default|off|on|both] [--compare OLD.json] [--player strong|simple] [--salvo PATH] "
         "[--assets DIR]\n"
         "flags:\n" +
         engine::FlagLines(kFlags);
}

// Returns the exit code so that main can write `return Fail(...)`. Code 2 stands for arguments or
// paths that cannot be used; main returns 1 itself when loading, starting the game, saving or
// drawing fails.
int Fail(const std::string& why) {
  std::fprintf(stderr, "salvo-balance: %s\n", why.c_str());
  return 2;
}

// One entry of the queue that main builds before the first launch. The series, level and run
// together form the name of the play's output file and data folder, so no two plays of one
// invocation share either.
struct Play {
  std::string series;
  int level = 0;
  int run = 0;
  fs::path output;
  pid_t pid = -1;
};

// Hand-made layouts are level_NNN.json in the layouts folder; the levels after them are
// generated.
int HandMadeCount(const fs::path& assets) {
  int count = 0;
  // regex_match has to cover the whole name: level_012.json counts, level_12.json and
  // level_012.json.bak do not. The count is later used as the number of the last hand-made level,
  // which holds as long as the files are numbered from 1 without gaps.
  const std::regex name("level_[0-9]{3,4}\\.json");
  std::error_code ec;
  // With the error code passed in, a missing layouts folder gives an empty iteration and a count
  // of 0 instead of an exception.
  for (const auto& entry : fs::directory_iterator(assets / "levels" / "layouts", ec))
    if (std::regex_match(entry.path().filename().string(), name)) ++count;
  return count;
}

// Called once before the first launch and then after each play that ends, so the seconds stand
// still while long plays run. The last shown values are static: there is one bar per process.
void Bar(int done, int total, double seconds) {
  constexpr int width = 40;
  // Redrawn when it moves: a percent more, or a second later.
  static int shownPercent = -1;
  static int shownSecond = -1;
  // Whole-number division rounds down: 37 of 600 plays gives 6 percent and 37 * 40 / 600 = 2
  // filled cells, so the bar is full only when every play is done. A total of 0 shows as complete
  // and avoids dividing by zero.
  const int percent = total > 0 ? done * 100 / total : 100;
  // The test on done lets the final state through even if neither the percent nor the second has
  // changed.
  if (percent == shownPercent && static_cast<int>(seconds) == shownSecond && done < total) return;
  shownPercent = percent;
  shownSecond = static_cast<int>(seconds);
  const int filled = total > 0 ? done * width / total : width;
  std::string bar(static_cast<size_t>(filled), '#');
  bar.append(static_cast<size_t>(width - filled), '-');
  // The carriage return goes back to the start of the same line. Neither the count nor the seconds
  // ever shrink, so each drawing covers the one before it; main prints the newline after the last.
  std::fprintf(stderr, "\r[%s] %d/%d plays, %.0f s", bar.c_str(), done, total, seconds);
  std::fflush(stderr);
}

// The shipped ability switch, as the game reads it: a default that is missing or not a switch
// reads as off.
bool ShippedAbilities(const fs::path& assets) {
  std::ifstream in(assets / "config" / "remote_defaults.json");
  std::stringstream text;
  text << in.rdbuf();
  // Parsing without exceptions, comments allowed. A missing or broken file yields a discarded
  // value, which is not an object, so the next line turns it into off.
  const nlohmann::json defaults = nlohmann::json::parse(text.str(), nullptr, false, true);
  if (!defaults.is_object()) return false;
  auto found = defaults.find(salvo::RemoteConfigsManager::IS_ABILITIES_BUTTONS_KEY);
  return found != defaults.end() && found->is_boolean() && found->get<bool>();
}

// Each level's brick count and number sum, from the database the game plays.
std::map<int, salvo::LevelContent> ContentOf(const salvo::LevelsBricksDatabase& database) {
  std::map<int, salvo::LevelContent> content;
  for (const salvo::LevelBricksInStorage& level : database.Levels()) {
    // Starts from the brick count and a sum of 0 in place of the -1 defaults: bricks of toughness
    // 5, 5 and 10 end as 3 and 20. A level the database lacks gets no entry at all.
    salvo::LevelContent held{static_cast<int>(level.bricks.size()), 0};
    for (const salvo::BrickInStorage& brick : level.bricks)
      held.numberSum += brick.toughness;
    // emplace keeps the first record if a level id appears twice.
    content.emplace(level.levelId, held);
  }
  return content;
}

// Starts one program without waiting for it; main collects it later with waitpid. args[0] must be
// a path to the program, because posix_spawn does not search PATH. Returns nothing if the process
// could not be started.
std::optional<pid_t> Spawn(const std::vector<std::string>& args, const fs::path& output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output replaces the contents of `output`, which main reads once the child
  // has ended. Its standard error is dropped, so that messages from parallel plays do not break up
  // the progress bar.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // argv only borrows the characters of args, so args must stay unchanged until posix_spawn
  // returns. The closing null pointer marks the end of the list.
  std::vector<char*> argv;
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn returns its error number directly rather than through errno, and 0 means success.
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return std::nullopt;
  return pid;
}

}  // namespace

// Checks the flags and everything the plays depend on first, then runs the plays through a pool of
// child processes, and at the end folds their lines into the report and writes it. An error found
// in the first part costs no play time.
int main(int argc, char** argv) {
  salvo::InstallWarningSink();
  int first = 0, last = -1, runs = 10;
  // hardware_concurrency may return 0 when the core count is unknown; the pool needs at least one
  // place or nothing would ever start.
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::string seriesAsked = "default", player = "strong";
  std::optional<std::string> out, compare, salvoPath, assets;
  engine::Result<std::vector<engine::GivenFlag>> given = engine::ParseFlags(argc, argv, kFlags);
  if (!given.Ok()) {
    std::fprintf(stderr, "salvo-balance: %s\n%s", given.Error().ToString().c_str(),
                 Usage().c_str());
    return 2;
  }
  // Flags take effect in the order given: a repeated one overrides the earlier value, and --help
  // leaves at once, before later values are checked here.
  for (const engine::GivenFlag& flag : *given) {
    const std::string value = flag.value.value_or(std::string());
    if (flag.name == "--help") {
      std::printf("%s", Usage().c_str());
      return 0;
    } else if (flag.name == "--levels") {
      // Splits at the first dash: 1-60 gives first 1 and last 60, 5-5 is a single level, and 8-3
      // is refused because last is below first.
      const size_t dash = value.find('-');
      if (dash == std::string::npos || !engine::ParseNumber(value.substr(0, dash), first) ||
          !engine::ParseNumber(value.substr(dash + 1), last) || first < 1 || last < first)
        return Fail("--levels takes A-B with 1 <= A <= B, e.g. 1-60");
    } else if (flag.name == "--runs") {
      if (!engine::ParseNumber(value, runs) || runs < 1)
        return Fail("--runs takes a number from 1");
    } else if (flag.name == "--jobs") {
      if (!engine::ParseNumber(value, jobs) || jobs < 1)
        return Fail("--jobs takes a number from 1");
    } else if (flag.name == "--series") {
      if (value != "default" && value != "off" && value != "on" && value != "both")
        return Fail("--series takes default, off, on or both");
      seriesAsked = value;
    } else if (flag.name == "--player") {
      if (value != "strong" && value != "simple") return Fail("--player takes strong or simple");
      player = value;
    } else if (flag.name == "--out") {
      out = value;
    } else if (flag.name == "--compare") {
      compare = value;
    } else if (flag.name == "--salvo") {
      salvoPath = value;
    } else if (flag.name == "--assets") {
      assets = value;
    }
  }
  engine::Result<fs::path> folder = engine::AssetFolder::Choose(assets, "--assets", kAssetFiles);
  if (!folder.Ok()) return Fail(folder.Error().ToString());
  engine::AssetFolder::Set(*folder);
  // last still holds its starting -1 only if --levels was not given, since an accepted range ends
  // at 1 or higher.
  if (last < 0) return Fail("--levels A-B is needed (salvo-balance --help lists the flags)");
  if (!out) return Fail("--out DIR is needed (salvo-balance --help lists the flags)");
  engine::Result<salvo::Configs> settings =
      salvo::Configs::Load(salvo::Configs::DefaultSettingsPath());
  if (!settings.Ok()) {
    std::fprintf(stderr, "salvo-balance: %s\n", settings.Error().ToString().c_str());
    return 1;
  }

  // Loaded before any play starts, so an unreadable file ends the program at once instead of after
  // the whole run.
  std::optional<salvo::BalanceReport> before;
  if (compare) {
    engine::Result<salvo::BalanceReport> loaded = salvo::BalanceReport::Load(*compare);
    if (!loaded.Ok()) {
      std::fprintf(stderr, "salvo-balance: %s\n", loaded.Error().ToString().c_str());
      return 1;
    }
    before = std::move(loaded).Value();
  }

  const fs::path game =
      salvoPath ? fs::path(*salvoPath) : engine::AssetFolder::ProgramFolder() / "salvo";
  if (!fs::is_regular_file(game))
    return Fail("the game program is not there; name it with --salvo PATH");

  const fs::path dir = *out;
  const fs::path work = dir / "plays";
  std::error_code ec;
  fs::create_directories(work, ec);
  if (ec) return Fail("--out names a folder that cannot be made");

  // The level database the game will play, for each level's brick count and number sum.
  salvo::LevelsBricksDatabase database;
  salvo::LevelsContentDatabase contentList;
  if (auto loaded = salvo::LevelCatalogueLoader::Load(*folder / "levels", settings->BlockSize(),
                                                      database, contentList);
      !loaded.Ok()) {
    std::fprintf(stderr, "salvo-balance: %s\n", loaded.Error().ToString().c_str());
    return 1;
  }

  // A series is named by the ability switch it plays with; the default one sets nothing but
  // the first start (so that the level asked for opens), the others set the switch too.
  struct Series {
    std::string name;
    std::optional<bool> abilities;  // nothing: the shipped value
  };
  std::vector<Series> series;
  if (seriesAsked == "default")
    series.push_back({ShippedAbilities(*folder) ? "abilities_on" : "abilities_off", std::nullopt});
  if (seriesAsked == "off" || seriesAsked == "both") series.push_back({"abilities_off", false});
  if (seriesAsked == "on" || seriesAsked == "both") series.push_back({"abilities_on", true});
  for (const Series& one : series) {
    // One file per series, read by all of its plays, so it has to be in place before the first
    // launch and stay until the last play ends. For "off" it holds { "first_start_variant": 1,
    // "is_abilities_buttons": false }; for the default series the second key is left out.
    std::ofstream remote(work / (one.name + ".json"), std::ios::trunc);
    remote << "{ \"first_start_variant\": 1";
    if (one.abilities)
      remote << ", \"is_abilities_buttons\": " << (*one.abilities ? "true" : "false");
    remote << " }\n";
    // Flushing pushes the text out of the stream's buffer, so a full or read-only disk shows up
    // here rather than in the plays.
    if (!remote.flush()) return Fail("--out names a folder that cannot be written");
  }

  // Level is the innermost loop, so the whole range is played once before any level gets its
  // second play. Levels 1-60 with 10 runs and both series make 2 * 10 * 60 = 1200 plays.
  std::vector<Play> plays;
  for (const Series& one : series)
    for (int run = 0; run < runs; ++run)
      for (int level = first; level <= last; ++level)
        plays.push_back({one.name, level, run, {}, -1});

  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  std::map<std::string, std::vector<salvo::PlayLine>> lines;
  // Maps each live child to its index in plays; its size is the number of places taken in the
  // pool.
  std::map<pid_t, size_t> running;
  size_t next = 0;
  int done = 0, failed = 0;
  const int total = static_cast<int>(plays.size());
  Bar(0, total, 0.0);
  // Each round fills the free places, then blocks until one child ends. With 8 jobs, 8 plays start
  // in the first round and then one for each that finishes, until the queue is empty.
  while (done < total) {
    while (next < plays.size() && static_cast<int>(running.size()) < jobs) {
      Play& play = plays[next];
      const std::string id =
          play.series + "_" + std::to_string(play.level) + "_" + std::to_string(play.run);
      play.output = work / (id + ".out");
      const fs::path data = work / ("data_" + id);
      // Clears what an interrupted earlier run may have left under the same name, so that no play
      // starts from old saved data.
      fs::remove_all(data, ec);
      // The seed depends on the run alone: run 0 uses seed 1 on every level and in every series,
      // so two series are compared over the same seeds.
      std::vector<std::string> args = {game.string(), "--headless",
                                       "--autoplay",  "1",
                                       "--level",     std::to_string(play.level),
                                       "--player",    player,
                                       "--seed",      std::to_string(play.run + 1),
                                       "--data-dir",  data.string(),
                                       "--remote",    (work / (play.series + ".json")).string(),
                                       "--seconds",   kPlayLimitSeconds};
      // Passed on only if it was given here; otherwise the game picks its own folder.
      if (assets) {
        args.push_back("--assets");
        args.push_back(*assets);
      }
      std::optional<pid_t> pid = Spawn(args, play.output);
      if (!pid) {
        std::fprintf(stderr, "\nsalvo-balance: the game program could not be started\n");
        // Waits for the plays already under way before leaving, so none is left running behind the
        // program.
        for (const auto& [p, index] : running)
          waitpid(p, nullptr, 0);
        return 1;
      }
      play.pid = *pid;
      running[*pid] = next;
      ++next;
    }
    int status = 0;
    const pid_t ended = waitpid(-1, &status, 0);
    if (ended < 0) break;
    // waitpid(-1) reports any child of this process; one that is not in the map is passed over
    // without counting as a play.
    auto found = running.find(ended);
    if (found == running.end()) continue;
    Play& play = plays[found->second];
    running.erase(found);
    ++done;
    std::ifstream in(play.output);
    std::string text;
    bool any = false;
    // A play is judged by what it printed, not by its exit status. The first line that parses is
    // its result, and other output around it is skipped.
    while (std::getline(in, text)) {
      if (std::optional<salvo::PlayLine> line = salvo::PlayLine::Parse(text)) {
        // Files the result under the level that was asked for, whatever level the line itself
        // names.
        line->level = play.level;
        lines[play.series].push_back(*line);
        any = true;
        break;
      }
    }
    // Counted for the closing message only. The play still weighs in the figures, because
    // Summarise is told how many plays were expected.
    if (!any) ++failed;
    in.close();
    fs::remove(play.output, ec);
    fs::remove_all(work / ("data_" + play.series + "_" + std::to_string(play.level) + "_" +
                           std::to_string(play.run)),
                   ec);
    Bar(done, total, elapsed());
  }
  std::fprintf(stderr, "\n");
  for (const Series& one : series)
    fs::remove(work / (one.name + ".json"), ec);
  // remove deletes a folder only if it is empty, so anything else lying in it stays. The error
  // code keeps that from throwing.
  fs::remove(work, ec);

  salvo::BalanceReport report;
  report.first = first;
  report.last = last;
  report.runs = runs;
  report.player = player;
  report.handMade = HandMadeCount(*folder);
  report.content = ContentOf(database);
  int recalled = 0;
  for (const Series& one : series) {
    // Indexing creates an empty list for a series in which no play printed a line. `runs` is the
    // expected count per level, not for the whole series.
    report.series.push_back(salvo::BalanceReport::Summarise(
        one.name, first, last, runs, lines[one.name], salvo::SpawnerBallController::MAX_SHOT_TIME));
    for (const salvo::LevelBalance& level : report.series.back().levels)
      recalled += level.recalled;
  }
  // Saved before the chart is drawn, so a failure in drawing still leaves the figures on disk,
  // where a later run can load them with --compare.
  if (auto saved = report.Save(dir / "balance.json"); !saved.Ok()) {
    std::fprintf(stderr, "salvo-balance: %s\n", saved.Error().ToString().c_str());
    return 1;
  }
  if (auto drawn = salvo::DrawBalanceChart(report, before ? &*before : nullptr, dir / "balance.png",
                                           settings->Steps());
      !drawn.Ok()) {
    std::fprintf(stderr, "salvo-balance: %s\n", drawn.Error().ToString().c_str());
    return 1;
  }
  std::printf(
      "%d plays in %.0f s on %d processes (%d without a result, %d with a shot recalled at %g s); "
      "wrote %s and %s\n",
      total, elapsed(), jobs, failed, recalled,
      static_cast<double>(salvo::SpawnerBallController::MAX_SHOT_TIME),
      (dir / "balance.json").string().c_str(), (dir / "balance.png").string().c_str());
  return 0;
}
