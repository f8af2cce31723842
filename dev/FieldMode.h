#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/Configs.h"
#include "content/LevelLayout.h"
#include "engine/Engine.h"
#include "engine/core/Result.h"
#include "engine/platform/RunOptions.h"
#include "progress/PlayerStores.h"
#include "scenes/GameSceneBuilder.h"

namespace salvo {

class FieldLayoutPlacer;
class FieldModePlayer;

// `salvo --field LAYOUT.json` or `salvo --field --level N`: the game scene, built by the game's
// own builder and played by its own mediator, going straight to one level: the layout file's
// bricks and obstacles, captured as the catalogue build captures them, or level N of the
// shipped catalogue. The player's data stays in memory, the step budget does not run out and
// the rate screen is taken as shown, so play goes on shot after shot. Options after --field:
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

  // The step budget of a field run: the most the settings allow.
  static constexpr int FIELD_STEPS = 999;

  // The catalogue already loaded by the caller (level mode); without it Load reads the shipped
  // one itself.
  void SetCatalogue(LevelsBricksDatabase levels, LevelsContentDatabase content);
  // Reads the layout file (or the catalogue); an error names the file and the place.
  engine::Result<void> Load();
  // Makes the scene (after Load). Headless runs with no other end stop after a few seconds.
  // A level number the catalogue has no record for stops the engine and sets Error().
  void Build(engine::Engine& engine, const engine::RunOptions& run);

  FieldModePlayer* Player() const { return _player; }
  // What was built (after Build).
  const GameSceneBuilder::GameScene& Game() const { return _game; }
  // Why the run could not play (empty while it can).
  const std::string& Error() const { return _error; }

 private:
  static constexpr double HEADLESS_SECONDS = 3.0;

  // The layout file as the only level of the scene's catalogue.
  void CaptureLayout();

  const Configs& _configs;
  Options _options;
  Output _output;
  std::string _error;
  LevelLayout _layout;
  bool _catalogueSet = false;
  // The scene reads these as long as it lives: they go after the engine.
  PlayerStores _stores;
  GameSceneBuilder::Resources _resources;
  std::unique_ptr<FieldLayoutPlacer> _placer;
  GameSceneBuilder::GameScene _game;
  FieldModePlayer* _player = nullptr;
};

}  // namespace salvo
