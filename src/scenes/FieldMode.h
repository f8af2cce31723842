#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/Configs.h"
#include "content/LevelLayout.h"
#include "engine/Engine.h"
#include "engine/platform/RunOptions.h"
#include "field/TouchZoneDatabase.h"

namespace salvo {

class BrickTemplates;
class FieldLayoutPlacer;
class FieldModeController;
class ObstacleTemplates;

// `salvo --field LAYOUT.json`: the play field with one layout's bricks and obstacles, to aim
// and shoot before the level flow exists. Options after --field:
//   --autoplay-shots N   fire N shots at angles spread from 30 to 150 degrees, print one JSON
//                        line per shot and quit
//   --demo-drag ANGLE    press and hold a drag toward ANGLE degrees (pictures of the aim line)
class FieldMode {
 public:
  struct Options {
    std::string layout;
    int autoplayShots = 0;
    std::optional<float> demoDragAngle;
  };
  using Output = std::function<void(const std::string& line)>;

  // Nothing when `rest` has no --field; otherwise the options, or an error message.
  static std::optional<Options> Parse(const std::vector<std::string>& rest, std::string& error);

  FieldMode(const Configs& configs, Options options, Output output);
  ~FieldMode();
  FieldMode(const FieldMode&) = delete;
  FieldMode& operator=(const FieldMode&) = delete;

  // Reads the layout file; an error names the file and the place.
  std::optional<std::string> Load();
  // Makes the scene (after Load). Headless runs with no other end stop after a few seconds.
  void Build(engine::Engine& engine, const engine::RunOptions& run);

  FieldModeController* Controller() const { return _controller; }

 private:
  static constexpr double HEADLESS_SECONDS = 3.0;

  const Configs& _configs;
  Options _options;
  Output _output;
  LevelLayout _layout;
  TouchZoneDatabase _touchZones;
  std::unique_ptr<BrickTemplates> _brickTemplates;
  std::unique_ptr<ObstacleTemplates> _obstacleTemplates;
  std::unique_ptr<FieldLayoutPlacer> _placer;
  FieldModeController* _controller = nullptr;
};

}  // namespace salvo
