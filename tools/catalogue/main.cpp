// salvo-catalogue: builds the level catalogue that ships with the game.
//
//   salvo-catalogue [--levels DIR] [--seed N] [--no-thumbs]   rebuild levels_db.json,
//                                                             content.json and thumbs/
//   salvo-catalogue [--levels DIR] --sheet FILE.png           contact sheet of the layouts
//
// Every layout is placed through the play field's real brick and obstacle templates and
// captured with the game's mappers. A layout that cannot be read stops the build with its file
// and place, and nothing is written.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/CatalogueBuild.h"
#include "content/Configs.h"
#include "content/LevelCatalogueLoader.h"
#include "engine/Engine.h"
#include "engine/platform/AssetFolder.h"
#include "engine/platform/NumberText.h"
#include "engine/platform/RunOptions.h"
#include "scenes/BrickTemplates.h"
#include "scenes/FieldLayoutPlacer.h"
#include "scenes/ObstacleTemplates.h"
#include "util/WarningSink.h"

namespace {

using engine::Flag;
using Takes = engine::Flag::Takes;

// The parser and the usage text share this table, so a new flag is accepted and listed after one
// entry here, but it has no effect until the loop in main handles its name.
constexpr Flag kFlags[] = {
    {"--levels", Takes::VALUE, "DIR",
     "the levels folder to read and write (default: the shipped one)", "a folder"},
    {"--seed", Takes::VALUE, "N", "seed of the generated levels (0 to 4294967295)", "a number"},
    {"--no-thumbs", Takes::NOTHING, "", "leave the thumbnails out", ""},
    {"--assets", Takes::VALUE, "DIR",
     "the assets folder (default: the installed one, else the source tree's)", "a folder"},
    {"--sheet", Takes::VALUE, "FILE.png", "draw a contact sheet of the layouts instead of writing",
     "a file name"},
    {"--help", Takes::NOTHING, "", "print this list of flags and exit", ""},
};

std::string Usage() {
  // The synopsis is written by hand and must be kept in step with the table; the flag lines are
  // generated from it.
  return "usage: salvo-catalogue [--levels DIR] [--seed N] [--no-thumbs]\n"
         "       salvo-catalogue [--levels DIR] --sheet FILE.png\n"
         "flags:\n" +
         engine::FlagLines(kFlags);
}

// The build reads the game's settings from the assets; the layouts may be elsewhere (--levels).
constexpr std::string_view kAssetFiles[] = {"config/settings.json"};

}  // namespace

// Exits with 2 when the command line or the assets folder is unusable, with 1 when loading the
// settings, building, drawing or writing fails, and with 0 on success or after --help.
int main(int argc, char** argv) {
  salvo::InstallWarningSink();
  salvo::CatalogueBuild::Options options;
  // Optional, so that a flag left out can be told from one that was given; only a missing flag
  // selects the default folder.
  std::optional<std::string> levels, assets;
  std::string sheet;
  engine::Result<std::vector<engine::GivenFlag>> given = engine::ParseFlags(argc, argv, kFlags);
  if (!given.Ok()) {
    std::fprintf(stderr, "salvo-catalogue: %s\n%s", given.Error().ToString().c_str(),
                 Usage().c_str());
    return 2;
  }
  for (const engine::GivenFlag& flag : *given) {
    if (flag.name == "--help") {
      std::printf("%s", Usage().c_str());
      return 0;
    } else if (flag.name == "--levels") {
      levels = flag.value;
    } else if (flag.name == "--assets") {
      assets = flag.value;
    } else if (flag.name == "--seed") {
      // Parses straight into the 32-bit seed field, whose type sets the upper limit of 4294967295
      // quoted in the message.
      if (!engine::ParseNumber(*flag.value, options.seed)) {
        std::fprintf(stderr, "salvo-catalogue: --seed takes a whole number from 0 to 4294967295\n");
        return 2;
      }
    } else if (flag.name == "--sheet") {
      sheet = *flag.value;
    } else if (flag.name == "--no-thumbs") {
      options.thumbnails = false;
    }
  }

  engine::Result<std::filesystem::path> folder =
      engine::AssetFolder::Choose(assets, "--assets", kAssetFiles);
  if (!folder.Ok()) {
    std::fprintf(stderr, "salvo-catalogue: %s\n", folder.Error().ToString().c_str());
    return 2;
  }
  // The chosen folder is made current before the default levels folder and the settings path are
  // asked for; keep this order.
  engine::AssetFolder::Set(*folder);
  options.levelsFolder =
      levels ? std::filesystem::path(*levels) : salvo::LevelCatalogueLoader::DefaultFolder();

  // The grid step is the game's own block size.
  engine::Result<salvo::Configs> settings =
      salvo::Configs::Load(salvo::Configs::DefaultSettingsPath());
  if (!settings.Ok()) {
    std::fprintf(stderr, "salvo-catalogue: %s\n", settings.Error().ToString().c_str());
    return 1;
  }
  // Replaces the default in Options before anything uses it. The templates, the build and the
  // saved database must all get this same value: CheckCaptured measures brick positions with it,
  // so templates made for another size could put bricks off the grid.
  options.blockSize = settings->BlockSize();

  // The order of these objects matters. The placer is built from the two template sets, and the
  // build holds a reference to the engine and a pointer to the placer, so each must outlive what
  // follows it. Destruction in reverse order takes care of that.
  engine::Engine engine;
  salvo::BrickTemplates bricks(engine.graphics, options.blockSize);
  salvo::ObstacleTemplates obstacles(engine.graphics, options.blockSize);
  salvo::FieldLayoutPlacer placer(bricks, obstacles);
  salvo::CatalogueBuild build(engine, {&placer, bricks.Table(), obstacles.Table()});

  salvo::CatalogueBuild::Catalogue catalogue;
  // Both modes need the full build, so even a contact sheet requires valid layouts, a random field
  // and a content plan.
  if (auto built = build.Build(options, catalogue); !built.Ok()) {
    std::fprintf(stderr, "salvo-catalogue: %s\n", built.Error().ToString().c_str());
    std::fprintf(stderr, "salvo-catalogue: nothing was written\n");
    return 1;
  }
  // Sheet mode returns before Write, so the database, content list and thumbnails stay as they
  // are, and --no-thumbs makes no difference.
  if (!sheet.empty()) {
    if (auto drawn = salvo::CatalogueBuild::DrawSheet(catalogue, options.blockSize, sheet);
        !drawn.Ok()) {
      std::fprintf(stderr, "salvo-catalogue: %s\n", drawn.Error().ToString().c_str());
      return 1;
    }
    std::printf("salvo-catalogue: %zu layouts drawn to %s\n", catalogue.layouts.size(),
                sheet.c_str());
    return 0;
  }
  if (auto written = salvo::CatalogueBuild::Write(options, catalogue); !written.Ok()) {
    std::fprintf(stderr, "salvo-catalogue: %s\n", written.Error().ToString().c_str());
    return 1;
  }
  std::printf(
      "salvo-catalogue: %d hand-made and %zu generated levels, %zu variants (seed %u) "
      "written to %s\n",
      catalogue.handMade, catalogue.database.Levels().size() - catalogue.handMade,
      catalogue.database.LevelsVariants().size(), options.seed,
      options.levelsFolder.string().c_str());
  return 0;
}
