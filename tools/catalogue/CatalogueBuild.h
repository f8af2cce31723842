#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/BrickType.h"
#include "content/Configs.h"
#include "content/DynamicObjectType.h"
#include "content/LayoutPlacer.h"
#include "content/LevelVariantRow.h"
#include "content/LevelsBricksDatabase.h"
#include "content/LevelsContentDatabase.h"
#include "engine/core/Result.h"

namespace engine {
class Engine;
}

namespace salvo {

// What the build places layouts with: the play field's own brick and obstacle templates, one
// row per kind, and the placer that copies them into a layout.
struct CatalogueTemplates {
  const LayoutPlacer* placer = nullptr;
  std::vector<BrickType> brickTypes;
  std::vector<DynamicObjectType> dynamicObjectTypes;
};

// The catalogue build: reads the designers' level folder (layouts, variant table, random field,
// difficulty schedule, content plan), instantiates every layout as scene objects through the
// field's templates, captures them with the game's mappers in placing order, generates the
// random levels, scales their numbers by the schedule and makes the content list. Nothing is
// written until the whole build has succeeded; then the thumbnails, the content list and the level
// database are replaced (each file atomically).
class CatalogueBuild {
 public:
  static constexpr int GENERATED_LEVELS = 335;
  static constexpr std::uint32_t DEFAULT_SEED = 20240917u;
  static constexpr const char* DATABASE_FILE = "levels_db.json";
  static constexpr const char* CONTENT_FILE = "content.json";
  static constexpr const char* CONTENT_PLAN_FILE = "content_plan.json";
  static constexpr const char* THUMBS_FOLDER = "thumbs";

  struct Options {
    std::filesystem::path levelsFolder;  // holds layouts/, variants.json, random_field.json ...
    std::uint32_t seed = DEFAULT_SEED;
    int generatedLevels = GENERATED_LEVELS;
    float blockSize = Configs().BlockSize();  // the tool passes the settings' own
    bool thumbnails = true;
  };

  // One captured layout, for the contact sheet and for messages.
  struct Captured {
    std::string file;  // relative to the level folder
    int level = 0;
    int variant = 0;  // 0: the main layout
  };

  // A build's results, not yet written.
  struct Catalogue {
    LevelsBricksDatabase database;
    LevelsContentDatabase content;
    int handMade = 0;
    std::vector<Captured> layouts;  // hand-made in id order, then the variants in table order
  };

  // Layouts are instantiated in a scene of `engine` made for the build and unloaded after it;
  // the templates may draw from that engine's sprites.
  CatalogueBuild(engine::Engine& engine, CatalogueTemplates templates)
      : engine_(engine), templates_(std::move(templates)) {}

  // Reads and captures everything; the first fault (a file that is not JSON, an unknown kind,
  // a brick off the grid, a kind without a template) is returned with its file and place.
  engine::Result<void> Build(const Options& options, Catalogue& catalogue) const;
  // Writes a built catalogue into the level folder.
  static engine::Result<void> Write(const Options& options, const Catalogue& catalogue);
  // Build, then Write; on any error nothing in the folder has changed.
  engine::Result<void> Run(const Options& options) const;

  // The picture name (and thumbnail file stem) of a layout id: "level_007".
  static std::string ImageName(int layoutId);
  // Draws every hand-made layout and variant, labelled, into one PNG.
  static engine::Result<void> DrawSheet(const Catalogue& catalogue, float blockSize,
                                        const std::filesystem::path& file);

 private:
  engine::Engine& engine_;
  CatalogueTemplates templates_;
};

}  // namespace salvo
