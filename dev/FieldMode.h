#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/Configs.h"
#include "content/LevelLayout.h"
#include "content/LevelsBricksDatabase.h"
#include "content/LevelsContentDatabase.h"
#include "content/LevelsPrefabsDatabase.h"
#include "engine/Engine.h"
#include "engine/core/Result.h"
#include "engine/platform/RunOptions.h"
#include "field/TouchZoneDatabase.h"
#include "scenes/PlayField.h"

namespace salvo {

class BrickTemplates;
class CoroutineManager;
class FieldLayoutPlacer;
class FieldModeController;
class LevelRemoteValues;
class ObstacleTemplates;

// `salvo --field LAYOUT.json` or `salvo --field --level N`: the play field with one layout's
// bricks and obstacles, or with level N of the shipped catalogue spawned as the game spawns
// it, to aim and shoot before the level flow exists. Options after --field:
//   --level N            play level number N (the remote values pick its layout)
//   --remote FILE        remote values over the shipped defaults (with --level)
//   --autoplay-shots N   fire N shots at angles spread from 30 to 150 degrees, print one JSON
//                        line per shot and quit
//   --demo-drag ANGLE    press and hold a drag toward ANGLE degrees (pictures of the aim line)
class FieldMode {
 public:
  struct Options {
    std::string layout;  // empty with --level
    int level = 0;       // 0: the layout file
    std::string remoteFile;
    int autoplayShots = 0;
    std::optional<float> demoDragAngle;
  };
  using Output = std::function<void(const std::string& line)>;

  // Nothing when `rest` has no --field; otherwise the options, or why they cannot be used.
  static engine::Result<std::optional<Options>> Parse(const std::vector<std::string>& rest);

  FieldMode(const Configs& configs, Options options, Output output);
  ~FieldMode();
  FieldMode(const FieldMode&) = delete;
  FieldMode& operator=(const FieldMode&) = delete;

  // The catalogue already loaded by the caller (level mode); without it Load reads the shipped
  // one itself.
  void SetCatalogue(LevelsBricksDatabase levels, LevelsContentDatabase content);
  // Reads the layout file (or the catalogue); an error names the file and the place.
  engine::Result<void> Load();
  // Makes the scene (after Load). Headless runs with no other end stop after a few seconds.
  // A level number the catalogue has no record for stops the engine and sets Error().
  void Build(engine::Engine& engine, const engine::RunOptions& run);

  FieldModeController* Controller() const { return _controller; }
  // Why the run could not play (empty while it can).
  const std::string& Error() const { return _error; }

 private:
  static constexpr double HEADLESS_SECONDS = 3.0;

  void BuildLevel(engine::Scene& scene, const PlayField& field, CoroutineManager& coroutines);

  const Configs& _configs;
  Options _options;
  Output _output;
  std::string _error;
  LevelLayout _layout;
  bool _catalogueSet = false;
  LevelsBricksDatabase _levels;
  LevelsContentDatabase _content;
  LevelsPrefabsDatabase _prefabs;
  std::unique_ptr<LevelRemoteValues> _levelValues;
  TouchZoneDatabase _touchZones;
  std::unique_ptr<BrickTemplates> _brickTemplates;
  std::unique_ptr<ObstacleTemplates> _obstacleTemplates;
  std::unique_ptr<FieldLayoutPlacer> _placer;
  FieldModeController* _controller = nullptr;
};

}  // namespace salvo
