// salvo-shotlength: how long one shot lasts on every level of the shipped catalogue.
//
//   salvo-shotlength [--levels FIRST-LAST] [--aims A,B,...] [--limit SECONDS] [--assets DIR]
//
// Each level is spawned as the game spawns it (the field mode's level play: bricks count
// contacts and break, special bricks break their neighbours); then one full burst is fired
// from the cannon's start at each aim (degrees, 90 straight up) and the game seconds from the
// release to the last ball gone are measured. The field mode's own recall of long shots is
// switched off, so what is measured is the balls' own rules. A shot still running after
// --limit game seconds (default 1200) is counted as never ending.
//
// Prints one line per level and aim, then the longest shot and how many shots ran past 30 s.
// With --trace SECONDS, a shot still running after that long also prints where its balls are
// (row and column of each, and whether it flies flat, steep or in between) and the lowest row of
// bricks left, to find what keeps long shots going.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/Configs.h"
#include "content/LevelCatalogueLoader.h"
#include "dev/FieldMode.h"
#include "dev/FieldModePlayer.h"
#include "engine/Engine.h"
#include "engine/platform/AssetFolder.h"
#include "engine/platform/NumberText.h"
#include "engine/platform/RunOptions.h"
#include "field/Ball.h"
#include "field/SpawnerBallController.h"
#include "field/TouchZoneView.h"
#include "model/FieldGeometry.h"
#include "util/WarningSink.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kSpawnLimit = 60.0;  // game seconds for a level's bricks to appear
constexpr double kLongShot = 30.0;
constexpr double kTimeTolerance = 1e-3;  // the game clock sums float frame times
constexpr std::string_view kAssetFiles[] = {"config/settings.json", "levels/levels_db.json",
                                            "levels/content.json"};

using engine::Flag;
using Takes = engine::Flag::Takes;

constexpr Flag kFlags[] = {
    {"--levels", Takes::VALUE, "FIRST-LAST",
     "the catalogue levels to measure, e.g. 1-20 (default: all)", "a range like 1-20"},
    {"--aims", Takes::VALUE, "A,B,...",
     "aims in degrees between 0 and 180, 90 straight up (default 3,60,90,120,177)",
     "a list of degrees"},
    {"--limit", Takes::VALUE, "SECONDS",
     "game seconds after which a shot counts as never ending (default 1200)", "a time in seconds"},
    {"--trace", Takes::VALUE, "SECONDS",
     "print where the balls of a shot still running after SECONDS are", "a time in seconds"},
    {"--assets", Takes::VALUE, "DIR",
     "the assets folder (default: the installed one, else the source tree's)", "a folder"},
    {"--help", Takes::NOTHING, "", "print this list of flags and exit", ""},
};

std::string Usage() {
  return "usage: salvo-shotlength [--levels FIRST-LAST] [--aims A,B,...] [--limit SECONDS] "
         "[--trace SECONDS] [--assets DIR]\n"
         "flags:\n" +
         engine::FlagLines(kFlags);
}

struct Shot {
  int level = 0;
  double aim = 0.0;
  double seconds = -1.0;  // -1: did not end within the limit
  bool spawned = false;
};

// Where the balls of a long shot are: one "row:column:heading" per ball (heading f for flat,
// within 20 degrees of level; s for steep, within 20 degrees of upright; d between), and the
// row of the lowest brick left.
std::string WhereBallsAre(salvo::SpawnerBallController& spawner, engine::GameObject* bricks,
                          float blockSize) {
  const salvo::FieldGeometry grid(blockSize);
  std::string text;
  int balls = 0;
  for (const engine::Ref<salvo::Ball>& ball : spawner.Balls()) {
    if (!ball) continue;
    ++balls;
    const engine::Vec2 at = ball->transform().Position();
    engine::Vec2 v = ball->Rigidbody() ? ball->Rigidbody()->Velocity() : engine::Vec2{};
    const float degrees = std::atan2(std::fabs(v.y), std::fabs(v.x)) * 57.29578f;
    const char heading = degrees < 20.0f ? 'f' : degrees > 70.0f ? 's' : 'd';
    char one[48];
    std::snprintf(one, sizeof one, " %.1f:%.1f:%c", grid.RowOf(at.y), grid.ColumnOf(at.x), heading);
    text += one;
  }
  float lowest = -1.0f;
  if (bricks)
    for (const auto& child : bricks->Children())
      if (child && child->ActiveInHierarchy())
        lowest = std::max(lowest, grid.RowOf(child->transform().Position().y));
  char head[64];
  std::snprintf(head, sizeof head, "%d balls, lowest brick row %.1f;", balls, lowest);
  return head + text;
}

// One level, one aim, in a fresh engine.
Shot Measure(const salvo::Configs& configs, const salvo::LevelsBricksDatabase& levels,
             const salvo::LevelsContentDatabase& content, int level, double aim, double limit,
             double trace) {
  Shot shot;
  shot.level = level;
  shot.aim = aim;
  salvo::FieldMode::Options options;
  options.level = level;
  salvo::FieldMode mode(configs, options, [](const std::string&) {});
  mode.SetCatalogue(levels, content);
  if (!mode.Load().Ok()) return shot;

  engine::Engine engine;
  engine.screen.SetDesktop(540, 960, 96.0f);
  engine::RunOptions run;
  run.headless = true;
  run.frames = 0;  // the caller drives the frames
  mode.Build(engine, run);
  salvo::FieldModePlayer* player = mode.Player();
  if (!player || !mode.Error().empty()) return shot;
  for (double t = 0.0; t < kSpawnLimit && !player->FieldReady(); t += kFrame)
    engine.Frame(kFrame);
  salvo::TouchZoneView* view = player->View();
  if (!player->FieldReady() || !view) return shot;
  shot.spawned = true;

  // The measured shot runs on the balls' own rules, without the recall of long shots.
  salvo::SpawnerBallController& spawner = *mode.Game().field.ballSpawner;
  spawner.SetShotTimeLimit(false);
  bool ended = false;
  spawner.OnAllBallDestroyed.Add(engine::HandlerId::Key(&ended), [&ended] { ended = true; });
  view->CannonTransform()->SetRotation(static_cast<float>(aim));
  const double start = engine.time.GameTime();
  spawner.InitShooting();
  bool traced = trace <= 0.0;
  while (!ended && engine.time.GameTime() - start < limit) {
    engine.Frame(kFrame);
    if (!traced && !ended && engine.time.GameTime() - start >= trace) {
      traced = true;
      std::printf("level %d aim %g after %g s: %s\n", level, aim, trace,
                  WhereBallsAre(spawner, mode.Game().field.bricks, configs.BlockSize()).c_str());
    }
  }
  if (ended) shot.seconds = engine.time.GameTime() - start;
  return shot;
}

}  // namespace

int main(int argc, char** argv) {
  salvo::InstallWarningSink();
  int first = 1, last = -1;
  std::vector<double> aims = {3.0, 60.0, 90.0, 120.0, 177.0};
  double limit = 1200.0;
  double trace = 0.0;
  std::optional<std::string> assets;
  engine::Result<std::vector<engine::GivenFlag>> given = engine::ParseFlags(argc, argv, kFlags);
  if (!given.Ok()) {
    std::fprintf(stderr, "salvo-shotlength: %s\n%s", given.Error().ToString().c_str(),
                 Usage().c_str());
    return 2;
  }
  for (const engine::GivenFlag& flag : *given) {
    const std::string value = flag.value.value_or(std::string());
    if (flag.name == "--help") {
      std::printf("%s", Usage().c_str());
      return 0;
    } else if (flag.name == "--levels") {
      const size_t dash = value.find('-');
      if (dash == std::string::npos || !engine::ParseNumber(value.substr(0, dash), first) ||
          !engine::ParseNumber(value.substr(dash + 1), last) || first < 1 || last < first) {
        std::fprintf(stderr, "salvo-shotlength: --levels takes FIRST-LAST, e.g. 1-380\n");
        return 2;
      }
    } else if (flag.name == "--aims") {
      aims.clear();
      std::string_view rest = value;
      while (!rest.empty()) {
        const size_t comma = rest.find(',');
        double a = 0.0;
        if (!engine::ParseNumber(rest.substr(0, comma), a) || a <= 0.0 || a >= 180.0) {
          std::fprintf(stderr, "salvo-shotlength: --aims takes degrees between 0 and 180\n");
          return 2;
        }
        aims.push_back(a);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
      }
    } else if (flag.name == "--limit") {
      if (!engine::ParseNumber(value, limit) || limit <= 0.0) {
        std::fprintf(stderr, "salvo-shotlength: --limit takes game seconds above 0\n");
        return 2;
      }
    } else if (flag.name == "--trace") {
      if (!engine::ParseNumber(value, trace) || trace <= 0.0) {
        std::fprintf(stderr, "salvo-shotlength: --trace takes game seconds above 0\n");
        return 2;
      }
    } else if (flag.name == "--assets") {
      assets = flag.value;
    }
  }
  engine::Result<std::filesystem::path> folder =
      engine::AssetFolder::Choose(assets, "--assets", kAssetFiles);
  if (!folder.Ok()) {
    std::fprintf(stderr, "salvo-shotlength: %s\n", folder.Error().ToString().c_str());
    return 2;
  }
  engine::AssetFolder::Set(*folder);

  engine::Result<salvo::Configs> settings =
      salvo::Configs::Load(salvo::Configs::DefaultSettingsPath());
  if (!settings.Ok()) {
    std::fprintf(stderr, "salvo-shotlength: %s\n", settings.Error().ToString().c_str());
    return 1;
  }
  salvo::LevelsBricksDatabase levels;
  salvo::LevelsContentDatabase content;
  if (auto loaded = salvo::LevelCatalogueLoader::Load(salvo::LevelCatalogueLoader::DefaultFolder(),
                                                      settings->BlockSize(), levels, content);
      !loaded.Ok()) {
    std::fprintf(stderr, "salvo-shotlength: %s\n", loaded.Error().ToString().c_str());
    return 1;
  }
  const int count = static_cast<int>(levels.Levels().size());
  if (last < 0 || last > count) last = count;

  Shot longest;
  int measured = 0, overLong = 0, neverEnded = 0, notSpawned = 0;
  for (int level = first; level <= last; ++level) {
    for (double aim : aims) {
      Shot shot = Measure(*settings, levels, content, level, aim, limit, trace);
      if (!shot.spawned) {
        ++notSpawned;
        std::printf("level %d aim %g: not spawned\n", level, aim);
        continue;
      }
      ++measured;
      if (shot.seconds < 0.0) {
        ++neverEnded;
        std::printf("level %d aim %g: still running after %g s\n", level, aim, limit);
      } else {
        std::printf("level %d aim %g: %.3f s\n", level, aim, shot.seconds);
      }
      std::fflush(stdout);
      // A shot that never ended is longer than any that did.
      auto rank = [](const Shot& s) {
        return s.seconds < 0.0 ? std::numeric_limits<double>::infinity() : s.seconds;
      };
      if (!longest.spawned || rank(shot) > rank(longest)) longest = shot;
      if (shot.seconds < 0.0 || shot.seconds > kLongShot + kTimeTolerance) ++overLong;
    }
  }
  std::printf(
      "levels %d-%d, %d shots: longest %s%.3f s (level %d, aim %g); %d over %g s; "
      "%d never ended; %d not spawned\n",
      first, last, measured, longest.seconds < 0.0 ? ">" : "",
      longest.seconds < 0.0 ? limit : longest.seconds, longest.level, longest.aim, overLong,
      kLongShot, neverEnded, notSpawned);
  return 0;
}
