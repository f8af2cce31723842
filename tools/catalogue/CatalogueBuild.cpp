/*
 * Turns a folder of level layout files into a level database, a content list and thumbnails. Build
 * loads the files, checks that each piece has a template, places the layouts in a temporary scene
 * and lets the game's mappers and generator fill a Catalogue, which it compares with the files
 * again. Write takes that Catalogue and puts it on disk, while DrawSheet draws its layouts into
 * one picture. Position is the link throughout: the hand-made layout at index i is level i + 1,
 * generated levels follow the hand-made ones, and variant i belongs to row i of the variant table.
 */
#include "catalogue/CatalogueBuild.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <system_error>

#include "catalogue/LevelThumbnail.h"
#include "content/GameDatabaseController.h"
#include "content/LevelBricksMapper.h"
#include "content/LevelContentFile.h"
#include "content/LevelContentPlan.h"
#include "content/LevelDatabaseFile.h"
#include "content/LevelGeneratorManager.h"
#include "content/LevelGeneratorSchedule.h"
#include "content/LevelKindNames.h"
#include "content/LevelLayoutFile.h"
#include "content/LevelLayoutTemplate.h"
#include "content/LevelsPrefabsDatabase.h"
#include "engine/Engine.h"
#include "engine/render/CaptureBackend.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/Template.h"
#include "model/FieldGeometry.h"

namespace salvo {

namespace {

namespace fs = std::filesystem;

constexpr const char* LAYOUTS_FOLDER = "layouts";
constexpr const char* VARIANTS_FILE = "variants.json";
constexpr const char* RANDOM_FIELD_FILE = "random_field.json";
constexpr const char* DIFFICULTY_FILE = "difficulty.json";
// Sits inside the level folder because a rename cannot cross file systems, and Write finishes by
// renaming the pictures from here into the thumbnail folder.
constexpr const char* STAGING_FOLDER = ".thumbs.new";
// A captured centre farther than this from a cell centre (in cells) is off the grid.
constexpr float GRID_SLACK = 0.01f;

// A loaded layout file with the name it is reported under.
struct LayoutFile {
  std::string name;  // relative to the level folder
  LevelLayout layout;
};

// Gives the name used in messages: the path of the file below the folder, with the folder put back
// in front. If no such path can be worked out, the file's path is returned as it was given; the
// error_code overload keeps this from throwing.
std::string Relative(const fs::path& file, const fs::path& folder) {
  std::error_code ec;
  fs::path relative = fs::relative(file, folder, ec);
  return (ec || relative.empty() ? file : folder / relative).string();
}

std::string CellPlace(const LayoutBrick& brick) {
  return "column " + std::to_string(brick.column) + ", row " + std::to_string(brick.row);
}

bool HasBrickTemplate(const CatalogueTemplates& templates, EBrickType kind) {
  // A row for the kind is not enough; its template must be set too, so a row with an empty
  // template counts as missing.
  return std::any_of(templates.brickTypes.begin(), templates.brickTypes.end(),
                     [kind](const BrickType& row) { return row.brickType == kind && row.brick; });
}

bool HasObstacleTemplate(const CatalogueTemplates& templates, EDynamicType kind) {
  return std::any_of(templates.dynamicObjectTypes.begin(), templates.dynamicObjectTypes.end(),
                     [kind](const DynamicObjectType& row) {
                       return row.dynamicType == kind && row.dynamicObject;
                     });
}

// Reports the first piece whose kind has no template. Running this before placement lets the error
// name the exact piece, where CheckCaptured could only report that the counts differ. Bricks are
// named by their cell, obstacles by their index in the file, such as /obstacles/2 for the third.
engine::Result<void> CheckKinds(const CatalogueTemplates& templates, const LayoutFile& file) {
  for (const LayoutBrick& brick : file.layout.bricks)
    if (!HasBrickTemplate(templates, brick.kind))
      return engine::Error{file.name, CellPlace(brick),
                           "no brick template for the kind \"" +
                               std::string(LevelKindNames::BrickTypeName(brick.kind)) + "\""};
  for (size_t i = 0; i < file.layout.obstacles.size(); ++i) {
    const EDynamicType kind = file.layout.obstacles[i].kind;
    if (!HasObstacleTemplate(templates, kind))
      return engine::Error{file.name, "/obstacles/" + std::to_string(i),
                           "no obstacle template for the kind \"" +
                               std::string(LevelKindNames::DynamicTypeName(kind)) + "\""};
  }
  return {};
}

// The capture went through real templates: make sure every piece of the file came out as a
// brick or obstacle, on a cell of the grid.
engine::Result<void> CheckCaptured(const LayoutFile& file, const LevelBricksInStorage& captured,
                                   float blockSize) {
  // Captured levels may carry no obstacle list at all, which counts as zero obstacles.
  const size_t obstacles = captured.dynamicObjects ? captured.dynamicObjects->size() : 0;
  // Counts are compared before positions. Obstacles are checked by count alone; the loop below
  // looks only at bricks.
  if (captured.bricks.size() != file.layout.bricks.size() ||
      obstacles != file.layout.obstacles.size())
    return engine::Error{file.name, "",
                         "the layout has " + std::to_string(file.layout.bricks.size()) +
                             " bricks and " + std::to_string(file.layout.obstacles.size()) +
                             " obstacles, but " + std::to_string(captured.bricks.size()) + " and " +
                             std::to_string(obstacles) +
                             " were captured: a template lacks its brick or obstacle part"};
  const FieldGeometry grid(blockSize);
  for (const BrickInStorage& brick : captured.bricks) {
    // Converts the world position back to fractional grid coordinates, so a centred brick gives
    // nearly whole numbers. A column of 3.004 is 0.004 from 3 and passes; 3.02 is 0.02 away and
    // fails.
    const float column = grid.ColumnOf(brick.position.x);
    const float row = grid.RowOf(brick.position.y);
    const bool onCell = std::fabs(column - std::round(column)) < GRID_SLACK &&
                        std::fabs(row - std::round(row)) < GRID_SLACK;
    // The slack applies at the borders too, so rounding error that gives column -0.004 is still
    // accepted as column 0.
    if (!onCell || column < -GRID_SLACK || column > FieldGeometry::COLUMNS - 1 + GRID_SLACK ||
        row < -GRID_SLACK || row > FieldGeometry::MAX_ROWS - 1 + GRID_SLACK) {
      char where[96];
      std::snprintf(where, sizeof where, "brick at x %.3f, y %.3f", brick.position.x,
                    brick.position.y);
      return engine::Error{file.name, where, "the captured brick lies off the grid"};
    }
  }
  return {};
}

// Errors are dropped because this is only cleanup; a path that does not exist is no error for
// remove_all either.
void RemoveQuietly(const fs::path& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
}

}  // namespace

std::string CatalogueBuild::ImageName(int layoutId) {
  char name[32];
  // Pads to at least three digits and does not cut longer ids: 7 gives level_007 and 1000 gives
  // level_1000. Content entries, thumbnail files and the pruning in Write all depend on this one
  // format.
  std::snprintf(name, sizeof name, "level_%03d", layoutId);
  return name;
}

// Works on local data and assigns the output argument in its last step, so after an error the
// caller's catalogue is as it was before the call.
engine::Result<void> CatalogueBuild::Build(const Options& options, Catalogue& catalogue) const {
  const fs::path& folder = options.levelsFolder;
  if (!templates_.placer)
    return engine::Error{folder.string(), "", "the build has no templates to place layouts with"};

  // 1. Read every designer file; the first fault stops the build.
  std::vector<fs::path> files;
  if (auto read = LevelLayoutFile::ListLayouts(folder / LAYOUTS_FOLDER, files); !read.Ok())
    return read;
  if (files.empty())
    return engine::Error{(folder / LAYOUTS_FOLDER).string(), "",
                         "no hand-made layouts (level_001.json, level_002.json, ...)"};
  std::vector<LayoutFile> handMade;
  for (const fs::path& file : files) {
    LayoutFile loaded{Relative(file, folder), {}};
    if (auto read = LevelLayoutFile::Load(file, options.blockSize, loaded.layout); !read.Ok())
      return read;
    handMade.push_back(std::move(loaded));
  }

  std::vector<LevelVariantRow> rows;
  const fs::path variantsFile = folder / VARIANTS_FILE;
  std::error_code ec;
  // The variant table is optional: without the file rows stays empty, and each later loop over
  // variants does nothing.
  if (fs::exists(variantsFile, ec))
    if (auto read = LevelLayoutFile::LoadVariantTable(variantsFile, rows); !read.Ok()) return read;
  std::vector<LayoutFile> variants;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Level ids start at 1, so the highest valid one equals the number of hand-made layouts: with
    // 40 layouts a row may name level 40 but not 41.
    if (rows[i].level > static_cast<int>(handMade.size()))
      return engine::Error{
          variantsFile.string(), "/variants/" + std::to_string(i) + "/level",
          "not a hand-made layout (there are " + std::to_string(handMade.size()) + ")"};
    LayoutFile loaded{Relative(folder / rows[i].layout, folder), {}};
    if (auto read =
            LevelLayoutFile::Load(folder / rows[i].layout, options.blockSize, loaded.layout);
        !read.Ok())
      return read;
    // Each row adds exactly one layout, which keeps variants[i] and rows[i] in step; the steps
    // below rely on that pairing.
    variants.push_back(std::move(loaded));
  }

  // Unlike the variant table, the random field must load even when no levels are to be generated.
  // Only its having bricks depends on that number.
  LayoutFile field{Relative(folder / RANDOM_FIELD_FILE, folder), {}};
  if (auto read =
          LevelLayoutFile::Load(folder / RANDOM_FIELD_FILE, options.blockSize, field.layout);
      !read.Ok())
    return read;
  if (options.generatedLevels > 0 && field.layout.bricks.empty())
    return engine::Error{field.name, "", "the random field has no cells to generate levels from"};

  // How hard the generated levels are; without the file they keep the generator's numbers.
  LevelGeneratorSchedule schedule;
  const fs::path scheduleFile = folder / DIFFICULTY_FILE;
  if (fs::exists(scheduleFile, ec))
    if (auto read = LevelGeneratorSchedule::Load(scheduleFile, schedule); !read.Ok()) return read;

  LevelContentPlan plan;
  const fs::path planFile = folder / CONTENT_PLAN_FILE;
  if (auto read = LevelContentPlan::Load(planFile, plan); !read.Ok()) return read;
  const int handMadeCount = static_cast<int>(handMade.size());
  // A negative request counts as zero here. With 40 hand-made layouts and 335 generated levels the
  // total is 375, the highest level a video in the content plan may name.
  const int total = handMadeCount + std::max(0, options.generatedLevels);
  for (size_t i = 0; i < plan.videos.size(); ++i)
    if (plan.videos[i].level > total)
      return engine::Error{planFile.string(), "/videos/" + std::to_string(i) + "/level",
                           "there are only " + std::to_string(total) + " levels"};

  for (const LayoutFile& file : handMade)
    if (auto checked = CheckKinds(templates_, file); !checked.Ok()) return checked;
  for (const LayoutFile& file : variants)
    if (auto checked = CheckKinds(templates_, file); !checked.Ok()) return checked;
  if (auto checked = CheckKinds(templates_, field); !checked.Ok()) return checked;

  // 2. Layouts as templates, wired to a catalogue as the game scene wires it.
  LevelsPrefabsDatabase prefabs;
  std::vector<engine::Template> layoutTemplates;
  for (const LayoutFile& file : handMade)
    layoutTemplates.push_back(
        LevelLayoutTemplate::Make(file.name, file.layout, *templates_.placer));
  // The list is in the same order as handMade, so the position of a template still gives its level
  // id.
  prefabs.SetLevelPrefabs(std::move(layoutTemplates));
  std::vector<LevelVariant> variantRows;
  for (size_t i = 0; i < rows.size(); ++i)
    variantRows.push_back(
        {rows[i].level, rows[i].variant,
         LevelLayoutTemplate::Make(variants[i].name, variants[i].layout, *templates_.placer)});
  prefabs.SetLevelPrefabsVariants(std::move(variantRows));
  prefabs.SetRandomLevelFieldPrefab(
      LevelLayoutTemplate::Make(field.name, field.layout, *templates_.placer));

  Catalogue built;
  // The type tables are passed as copies or references, not moved, since Build is const and
  // templates_ must serve later calls.
  built.database.SetBrickTypes(templates_.brickTypes);
  built.database.SetDynamicObjectTypes(templates_.dynamicObjectTypes);

  engine::Scene& scene = engine_.CreateScene("catalogue build");
  // Unloads the scene on every way out, including the early error returns. It is declared after
  // prefabs and built, so it is destroyed before them, and the unload call is made while the
  // objects that the scene's components were given pointers to still exist.
  struct Unload {
    engine::Engine& engine;
    engine::Scene& scene;
    ~Unload() { engine.UnloadScene(scene); }
  } unload{engine_, scene};
  engine::GameObject& host = scene.CreateObject("catalogue");
  LevelBricksMapper& mapper = host.AddComponent<LevelBricksMapper>();
  GameDatabaseController& controller = host.AddComponent<GameDatabaseController>();
  LevelGeneratorManager& generator = host.AddComponent<LevelGeneratorManager>();
  mapper.SetGameDatabaseController(&controller);
  // The controller receives addresses inside prefabs and built, so neither may be moved or go out
  // of scope while the setup steps below are running.
  controller.Setup(&prefabs, &built.database, &built.content, &mapper, nullptr);
  generator.Setup(options.blockSize, &controller, &mapper);
  // The seed must be set before the generator's SetupLevels call, as that is where the random
  // levels are made.
  generator.SetSeed(options.seed);

  // 3. The build itself, in the catalogue's order.
  built.database.ClearLevels();
  // Variants and hand-made levels are captured first and the generated levels are added last. The
  // schedule loop and the checks below rely on the hand-made levels filling the first
  // handMadeCount places.
  controller.SetupVariantLevels();
  controller.SetupLevels();
  std::vector<LevelConst>& entries = built.content.LevelsConst();
  // Makes one content entry per level, generated ones included, although those levels do not exist
  // yet. The plan is asked by index from 0 while pictures are named by id from 1, so index 0 gets
  // level_001.
  for (int i = 0; i < total; ++i)
    entries.push_back(plan.EntryFor(i, ImageName(i + 1)));
  controller.SetupLevelsAssets();
  generator.SetupLevels(options.generatedLevels);
  // The schedule counts from the first generated level: with 40 hand-made levels, index 40 (level
  // 41) gets schedule position 0. Hand-made levels are skipped and keep their own numbers.
  for (size_t i = static_cast<size_t>(handMadeCount); i < built.database.Levels().size(); ++i)
    schedule.Apply(built.database.Levels()[i], static_cast<int>(i) - handMadeCount,
                   options.blockSize);

  // 4. What came out must be what the files said.
  const auto& levels = built.database.Levels();
  for (int i = 0; i < handMadeCount; ++i)
    if (auto read = CheckCaptured(handMade[static_cast<size_t>(i)], levels[static_cast<size_t>(i)],
                                  options.blockSize);
        !read.Ok())
      return read;
  // Compares by position, so this also depends on the database holding its variants in table
  // order.
  for (size_t i = 0; i < variants.size(); ++i)
    if (auto checked =
            CheckCaptured(variants[i], built.database.LevelsVariants()[i], options.blockSize);
        !checked.Ok())
      return checked;
  // Catches a generator that made too few or too many levels, which would leave the content
  // entries out of step with the database.
  if (static_cast<int>(levels.size()) != total)
    return engine::Error{field.name, "",
                         "generated " +
                             std::to_string(static_cast<int>(levels.size()) - handMadeCount) +
                             " levels instead of " + std::to_string(options.generatedLevels)};

  // Variant 0 marks a main layout; DrawSheet uses it to choose between the two database lookups.
  for (int i = 0; i < handMadeCount; ++i)
    built.layouts.push_back({handMade[static_cast<size_t>(i)].name, i + 1, 0});
  for (size_t i = 0; i < rows.size(); ++i)
    built.layouts.push_back({variants[i].name, rows[i].level, rows[i].variant});
  built.handMade = handMadeCount;
  // The move comes last, once nothing below needs the controller's pointers into built.
  catalogue = std::move(built);
  return {};
}

engine::Result<void> CatalogueBuild::Write(const Options& options, const Catalogue& catalogue) {
  const fs::path& folder = options.levelsFolder;
  const fs::path thumbs = folder / THUMBS_FOLDER;
  const fs::path staging = folder / STAGING_FOLDER;
  std::set<std::string> pictures;

  // Thumbnails are drawn aside first: drawing is the step most likely to fail.
  if (options.thumbnails) {
    // Clears what an interrupted earlier run may have left, so that only pictures from this run
    // are in the folder.
    RemoveQuietly(staging);
    std::error_code ec;
    fs::create_directories(staging, ec);
    if (ec) return engine::Error{staging.string(), "", "cannot make the folder: " + ec.message()};
    LevelThumbnailRenderer renderer;
    for (const LevelBricksInStorage& level : catalogue.database.Levels()) {
      const std::string name = ImageName(level.levelId) + ".png";
      if (auto drawn = renderer.Save(level, options.blockSize, staging / name); !drawn.Ok()) {
        RemoveQuietly(staging);
        // Names the final picture path, not the staged one, because the staging folder has just
        // been deleted.
        return engine::Error{(thumbs / name).string(), "",
                             "cannot draw the thumbnail: " + drawn.Error().message};
      }
      // This set later decides both which files are moved into place and which old pictures are
      // kept.
      pictures.insert(name);
    }
  }

  if (auto saved =
          LevelDatabaseFile::Save(folder / DATABASE_FILE, catalogue.database, options.blockSize);
      !saved.Ok()) {
    RemoveQuietly(staging);
    return saved;
  }
  if (auto saved = LevelContentFile::Save(folder / CONTENT_FILE, catalogue.content); !saved.Ok()) {
    RemoveQuietly(staging);
    return saved;
  }

  // With thumbnails switched off, the pictures already in the folder are neither replaced nor
  // pruned.
  if (options.thumbnails) {
    std::error_code ec;
    fs::create_directories(thumbs, ec);
    if (ec) return engine::Error{thumbs.string(), "", "cannot make the folder: " + ec.message()};
    for (const std::string& name : pictures) {
      // Renaming onto an existing picture replaces it, so old files need not be deleted first.
      fs::rename(staging / name, thumbs / name, ec);
      if (ec) return engine::Error{(thumbs / name).string(), "", "cannot move: " + ec.message()};
    }
    // Pictures of levels that no longer exist go too.
    for (const auto& entry : fs::directory_iterator(thumbs, ec)) {
      const std::string name = entry.path().filename().string();
      // The name must start with level_ and end in .png, so other files in the folder stay. If the
      // catalogue shrinks from 375 to 300 levels, level_301.png to level_375.png are removed.
      if (name.rfind("level_", 0) == 0 && entry.path().extension() == ".png" &&
          !pictures.count(name))
        RemoveQuietly(entry.path());
    }
    RemoveQuietly(staging);
  }
  return {};
}

engine::Result<void> CatalogueBuild::Run(const Options& options) const {
  Catalogue catalogue;
  if (auto built = Build(options, catalogue); !built.Ok()) return built;
  return Write(options, catalogue);
}

engine::Result<void> CatalogueBuild::DrawSheet(const Catalogue& catalogue, float blockSize,
                                               const fs::path& file) {
  constexpr int COLUMNS = 10;
  constexpr float CELL = 16.0f;
  constexpr float THUMB_W = static_cast<float>(FieldGeometry::COLUMNS) * CELL;
  constexpr float THUMB_H = static_cast<float>(FieldGeometry::MAX_ROWS) * CELL;
  constexpr float LABEL = 26.0f;
  constexpr float GAP = 12.0f;
  constexpr float TITLE = 44.0f;
  const int count = static_cast<int>(catalogue.layouts.size());
  // Rounds up to whole rows: 23 layouts give (23 + 9) / 10 = 3. The minimum of 1 keeps room for a
  // row when there are no layouts.
  const int rows = std::max(1, (count + COLUMNS - 1) / COLUMNS);
  // Every column brings its own right-hand gap, and the extra GAP is the left margin. For a field
  // 11 cells wide a thumbnail is 176 pixels, so the sheet is 12 + 10 * 188 = 1892 wide.
  const int width = static_cast<int>(GAP + COLUMNS * (THUMB_W + GAP));
  const int height = static_cast<int>(TITLE + rows * (LABEL + THUMB_H + GAP) + GAP);

  engine::SpriteAtlas atlas;
  engine::CaptureBackend backend(width, height);
  engine::Painter* painter = backend.BeginFrame(engine::Color::Hex(0x0b0d1c), atlas);
  if (!painter) return engine::Error{file.string(), "", "no offscreen surface to draw on"};
  const engine::Color text = engine::Color::Hex(0xe8ecff);
  painter->DrawText("Salvo levels: " + std::to_string(catalogue.handMade) + " hand-made, " +
                        std::to_string(count - catalogue.handMade) + " variants",
                    engine::Rect{GAP, 0.0f, static_cast<float>(width) - 2 * GAP, TITLE}, 24.0f,
                    text, engine::TextAlign::Left, engine::TextVAlign::Middle, true);
  for (int i = 0; i < count; ++i) {
    const Captured& layout = catalogue.layouts[static_cast<size_t>(i)];
    const LevelBricksInStorage* level =
        layout.variant == 0 ? catalogue.database.GetLevel(layout.level)
                            : catalogue.database.GetLevelVariant(layout.level, layout.variant);
    // The position comes from i, so a layout the database does not hold leaves an empty slot and
    // the others do not shift.
    if (!level) continue;
    // Fills the sheet row by row: i = 13 lands in column 3 of row 1, both counted from 0.
    const float x = GAP + static_cast<float>(i % COLUMNS) * (THUMB_W + GAP);
    const float y = TITLE + static_cast<float>(i / COLUMNS) * (LABEL + THUMB_H + GAP);
    std::string label = "Level " + std::to_string(layout.level);
    if (layout.variant > 0) label += "  v" + std::to_string(layout.variant);
    // The number in brackets is the brick count, so a variant may read "Level 7  v2  (58)".
    label += "  (" + std::to_string(level->bricks.size()) + ")";
    painter->DrawText(label, engine::Rect{x, y, THUMB_W, LABEL}, 17.0f,
                      layout.variant > 0 ? engine::Color::Hex(0xffd23f) : text,
                      engine::TextAlign::Left, engine::TextVAlign::Middle, true);
    LevelThumbnail::Draw(*painter, atlas, engine::Rect{x, y + LABEL, THUMB_W, THUMB_H}, *level,
                         blockSize, true);
  }
  // The frame is saved while it is still open, and the result is kept so that EndFrame also runs
  // after a failed save.
  engine::Result<void> saved = backend.SaveFrame(file.string());
  backend.EndFrame();
  if (!saved.Ok())
    return engine::Error{file.string(), "", "cannot save the sheet: " + saved.Error().message};
  return {};
}

}  // namespace salvo
