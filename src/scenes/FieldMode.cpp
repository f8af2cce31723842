/*
 * Runs a single layout file as a playable field, driven from the command line. Parse turns the
 * arguments into options, Load reads the layout they name, and Build creates the scene from it, so
 * they are meant to run in that order. Build makes the field first, then the templates and the
 * layout's pieces, and last the controller that reports shots and can play by itself.
 */
#include "scenes/FieldMode.h"

#include <charconv>
#include <cmath>

#include "content/LevelLayoutFile.h"
#include "content/LevelLayoutTemplate.h"
#include "engine/ui/Input.h"
#include "scenes/BrickTemplates.h"
#include "scenes/FieldLayoutPlacer.h"
#include "scenes/FieldModeController.h"
#include "scenes/ObstacleTemplates.h"
#include "scenes/PlayFieldBuilder.h"
#include "util/CoroutineManager.h"

namespace salvo {

namespace {

// Accepts a text only if the whole of it is a number. "12" passes; "12x" stops before the end, an
// empty text gives an error, and a number too large for int is out of range.
bool ParseInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// The finite check is needed because from_chars also reads "inf" and "nan" as valid numbers.
bool ParseFloat(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Stops a headless run that has nothing else to end it.
class QuitAfter : public engine::Component {
 public:
  explicit QuitAfter(double seconds) : seconds_(seconds) {}
  // Compares with the engine's unscaled clock itself, not with the time since this component was
  // made, so the limit ignores any time scaling.
  void Update() override {
    if (engine().time.UnscaledTime() >= seconds_) engine().Quit();
  }

 private:
  double seconds_;
};

}  // namespace

// An empty result has two meanings, told apart by `error`: it is filled for bad arguments and left
// as it was when field mode was simply not asked for. Arguments not known here are skipped, and a
// repeated option overrides the earlier one.
std::optional<FieldMode::Options> FieldMode::Parse(const std::vector<std::string>& rest,
                                                   std::string& error) {
  Options options;
  bool field = false;
  for (size_t i = 0; i < rest.size(); ++i) {
    const std::string& arg = rest[i];
    const bool hasValue = i + 1 < rest.size();
    if (arg == "--field") {
      if (!hasValue) {
        error = "--field needs a layout file";
        return std::nullopt;
      }
      // The value is consumed together with its option, so the loop does not read a file name as
      // the next option.
      options.layout = rest[++i];
      field = true;
    } else if (arg == "--autoplay-shots") {
      if (!hasValue || !ParseInt(rest[i + 1], options.autoplayShots) || options.autoplayShots < 1) {
        error = "--autoplay-shots needs a whole number of shots, 1 or more";
        return std::nullopt;
      }
      ++i;
    } else if (arg == "--demo-drag") {
      float angle = 0.0f;
      if (!hasValue || !ParseFloat(rest[i + 1], angle)) {
        error = "--demo-drag needs an angle in degrees";
        return std::nullopt;
      }
      // Kept as an optional so that an angle of 0 still counts as a drag.
      options.demoDragAngle = angle;
      ++i;
    }
  }
  if (!field) {
    if (options.autoplayShots > 0 || options.demoDragAngle)
      error = "--autoplay-shots and --demo-drag need --field LAYOUT.json";
    return std::nullopt;
  }
  return options;
}

FieldMode::FieldMode(const Configs& configs, Options options, Output output)
    : _configs(configs), _options(std::move(options)), _output(std::move(output)) {}

FieldMode::~FieldMode() = default;

// Returns nothing on success and the error text on failure. The layout is stored in the member
// that Build reads.
std::optional<std::string> FieldMode::Load() {
  if (auto error = LevelLayoutFile::Load(_options.layout, _configs.BlockSize(), _layout))
    return error->ToString();
  return std::nullopt;
}

void FieldMode::Build(engine::Engine& engine, const engine::RunOptions& run) {
  engine::Scene& scene = engine.CreateScene("Field");
  // The field takes the whole screen: pointers anywhere on it reach the touch zone.
  engine.input.Events().SetViewportSource([&engine] {
    return engine::Rect{0.0f, 0.0f, static_cast<float>(engine.screen.Width()),
                        static_cast<float>(engine.screen.Height())};
  });

  PlayField field = PlayFieldBuilder::Build(scene, _configs, _touchZones);
  {
    engine::Scene::ConstructionScope scope(scene);
    // The brick templates below are given no coroutine manager, so each brick looks for the
    // scene's own when it wakes; this object has to be there for them to find.
    scene.CreateObject("CoroutineManager").AddComponent<CoroutineManager>();
    _brickTemplates = std::make_unique<BrickTemplates>(engine.graphics, _configs.BlockSize());
    _obstacleTemplates = std::make_unique<ObstacleTemplates>(engine.graphics, _configs.BlockSize());
    // The placer keeps references to both template tables, which is why they are held as members
    // and not as locals.
    _placer = std::make_unique<FieldLayoutPlacer>(*_brickTemplates, *_obstacleTemplates);
    LevelLayoutTemplate::Make("Layout", _layout, *_placer)
        .Instantiate(scene, &field.bricks->transform());
  }

  _controller = &scene.CreateObject("FieldMode").AddComponent<FieldModeController>();
  // The callback owns a copy of the output function, so it does not depend on this FieldMode
  // object; an empty function just drops the report.
  Output output = _output;
  _controller->Setup(field, _configs, [output](const FieldModeController::ShotReport& report) {
    if (output) output(FieldModeController::ToJson(report));
  });
  // Comes after the layout has been instantiated, so that its bricks are there to track.
  _controller->TrackBricks();

  if (_options.autoplayShots > 0) {
    // Autoplay takes precedence over the time limit. The limit is added only to a headless run
    // with no frame count, no duration and no screenshot path, where negative values mean not
    // given.
    _controller->Autoplay(_options.autoplayShots);
  } else if (run.headless && run.frames < 0 && run.seconds < 0.0 && run.screenshotPath.empty()) {
    scene.CreateObject("QuitAfter").AddComponent<QuitAfter>(HEADLESS_SECONDS);
  }
  if (_options.demoDragAngle) _controller->HoldDrag(*_options.demoDragAngle);
}

}  // namespace salvo
