#include "dev/FieldMode.h"

#include <charconv>
#include <cmath>

#include "content/GameDatabaseController.h"
#include "content/LevelBricksMapper.h"
#include "content/LevelCatalogueLoader.h"
#include "content/LevelLayoutFile.h"
#include "content/LevelLayoutTemplate.h"
#include "dev/FieldModeController.h"
#include "engine/ui/Input.h"
#include "field/BricksController.h"
#include "field/SpawnerBrickController.h"
#include "scenes/BrickTemplates.h"
#include "scenes/FieldContentCheck.h"
#include "scenes/FieldLayoutPlacer.h"
#include "scenes/ObstacleTemplates.h"
#include "scenes/PlayFieldBuilder.h"
#include "services/RemoteConfigService.h"
#include "services/RemoteConfigsLevelValues.h"
#include "services/RemoteConfigsManager.h"
#include "services/RemoteServiceManager.h"
#include "util/CoroutineManager.h"

namespace salvo {

namespace {

bool ParseInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool ParseFloat(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Stops a headless run that has nothing else to end it.
class QuitAfter : public engine::Component {
 public:
  explicit QuitAfter(double seconds) : seconds_(seconds) {}
  void Update() override {
    if (engine().time.UnscaledTime() >= seconds_) engine().Quit();
  }

 private:
  double seconds_;
};

}  // namespace

engine::Result<std::optional<FieldMode::Options>> FieldMode::Parse(
    const std::vector<std::string>& rest) {
  auto refused = [](std::string why) { return engine::Error{"", "", std::move(why)}; };
  Options options;
  bool field = false;
  for (size_t i = 0; i < rest.size(); ++i) {
    const std::string& arg = rest[i];
    const bool hasValue = i + 1 < rest.size();
    if (arg == "--field") {
      // Either a layout file or, with --level, nothing.
      if (hasValue && rest[i + 1].rfind("--", 0) != 0) options.layout = rest[++i];
      field = true;
    } else if (arg == "--level") {
      if (!hasValue || !ParseInt(rest[i + 1], options.level) || options.level < 1)
        return refused("--level needs a level number, 1 or more");
      ++i;
    } else if (arg == "--remote") {
      if (!hasValue) return refused("--remote needs a file of remote values");
      options.remoteFile = rest[++i];
    } else if (arg == "--autoplay-shots") {
      if (!hasValue || !ParseInt(rest[i + 1], options.autoplayShots) || options.autoplayShots < 1)
        return refused("--autoplay-shots needs a whole number of shots, 1 or more");
      ++i;
    } else if (arg == "--demo-drag") {
      float angle = 0.0f;
      if (!hasValue || !ParseFloat(rest[i + 1], angle))
        return refused("--demo-drag needs an angle in degrees");
      options.demoDragAngle = angle;
      ++i;
    }
  }
  if (!field) {
    if (options.autoplayShots > 0 || options.demoDragAngle || options.level > 0 ||
        !options.remoteFile.empty())
      return refused("--autoplay-shots, --demo-drag, --level and --remote need --field");
    return std::optional<Options>();
  }
  if (options.layout.empty() == (options.level == 0))
    return refused("--field needs a layout file or --level N, not both");
  if (!options.remoteFile.empty() && options.level == 0)
    return refused("--remote goes with --field --level N");
  return std::optional<Options>(std::move(options));
}

FieldMode::FieldMode(const Configs& configs, Options options, Output output)
    : _configs(configs), _options(std::move(options)), _output(std::move(output)) {}

FieldMode::~FieldMode() = default;

void FieldMode::SetCatalogue(LevelsBricksDatabase levels, LevelsContentDatabase content) {
  _levels = std::move(levels);
  _content = std::move(content);
  _catalogueSet = true;
}

engine::Result<void> FieldMode::Load() {
  if (_options.level > 0) {
    if (_catalogueSet) return {};
    if (auto read = LevelCatalogueLoader::Load(LevelCatalogueLoader::DefaultFolder(),
                                               _configs.BlockSize(), _levels, _content);
        !read.Ok())
      return read;
    _catalogueSet = true;
    return {};
  }
  return LevelLayoutFile::Load(_options.layout, _configs.BlockSize(), _layout);
}

void FieldMode::Build(engine::Engine& engine, const engine::RunOptions& run) {
  engine::Scene& scene = engine.CreateScene("Field");
  // The field takes the whole screen: pointers anywhere on it reach the touch zone.
  engine.input.Events().SetViewportSource([&engine] {
    return engine::Rect{0.0f, 0.0f, static_cast<float>(engine.screen.Width()),
                        static_cast<float>(engine.screen.Height())};
  });

  PlayField field = PlayFieldBuilder::Build(scene, _configs, _touchZones);
  BricksController* bricksController = nullptr;
  CoroutineManager* coroutines = nullptr;
  {
    engine::Scene::ConstructionScope scope(scene);
    coroutines = &scene.CreateObject("CoroutineManager").AddComponent<CoroutineManager>();
    bricksController = &scene.CreateObject("BricksController").AddComponent<BricksController>();
    _brickTemplates = std::make_unique<BrickTemplates>(engine.graphics, _configs.BlockSize());
    _obstacleTemplates = std::make_unique<ObstacleTemplates>(engine.graphics, _configs.BlockSize());
    FieldContentCheck::Verify(engine, *_brickTemplates, _configs);
    if (_options.level == 0) {
      _placer = std::make_unique<FieldLayoutPlacer>(*_brickTemplates, *_obstacleTemplates);
      LevelLayoutTemplate::Make("Layout", _layout, *_placer)
          .Instantiate(scene, &field.bricks->transform());
    }
  }

  _controller = &scene.CreateObject("FieldMode").AddComponent<FieldModeController>();
  _controller->Setup(field, _configs, _output);
  _controller->SetBricksController(bricksController);
  if (_options.level > 0)
    BuildLevel(scene, field, *coroutines);
  else
    _controller->TrackBricks();

  if (_options.autoplayShots > 0) {
    _controller->Autoplay(_options.autoplayShots);
  } else if (run.headless && run.frames < 0 && run.seconds < 0.0 && run.screenshotPath.empty()) {
    scene.CreateObject("QuitAfter").AddComponent<QuitAfter>(HEADLESS_SECONDS);
  }
  if (_options.demoDragAngle) _controller->HoldDrag(*_options.demoDragAngle);
}

void FieldMode::BuildLevel(engine::Scene& scene, const PlayField& field,
                           CoroutineManager& coroutines) {
  engine::Scene::ConstructionScope scope(scene);
  engine::GameObject& level = scene.CreateObject("Level");

  RemoteConfigService::Options remote;
  remote.overrideFile = _options.remoteFile;
  auto& remoteService =
      level.AddComponent<RemoteServiceManager>(std::make_shared<RemoteConfigService>(remote));
  auto& remoteConfigs = level.AddComponent<RemoteConfigsManager>();
  remoteConfigs.SetRemoteServiceManager(&remoteService);
  _levelValues = std::make_unique<RemoteConfigsLevelValues>(remoteConfigs);

  _levels.SetBrickTypes(_brickTemplates->Table());
  _levels.SetDynamicObjectTypes(_obstacleTemplates->Table());
  auto& mapper = level.AddComponent<LevelBricksMapper>();
  auto& catalogue = level.AddComponent<GameDatabaseController>();
  mapper.SetGameDatabaseController(&catalogue);
  catalogue.Setup(&_prefabs, &_levels, &_content, &mapper, _levelValues.get());

  auto& spawner = level.AddComponent<SpawnerBrickController>();
  spawner.Setup(&catalogue, &remoteConfigs, &coroutines, &field.bricks->transform());
  _controller->UseSpawner(spawner);

  // The catalogue's answers follow the remote values: ask only once they are in.
  const int number = _options.level;
  FieldModeController* controller = _controller;
  engine::Ref<GameDatabaseController> catalogueRef(&catalogue);
  engine::Ref<RemoteConfigsManager> remoteRef(&remoteConfigs);
  remoteService.OnFetchedRemoteConfigs.Add(
      engine::HandlerId::Key(this), remoteService,
      [this, number, controller, catalogueRef, remoteRef] {
        if (!catalogueRef || !remoteRef) return;
        remoteRef->SetupRemoteValues();
        const int percent = number == 1 ? remoteRef->FirstLevelMoveUpBottomPercent()
                                        : remoteRef->MoveUpBottomPercent();
        if (controller->PlayLevel(*catalogueRef, number, percent)) return;
        _error = "level " + std::to_string(number) +
                 " does not exist: the catalogue has levels 1 to " +
                 std::to_string(catalogueRef->AmountOfLevels());
        catalogueRef->engine().Quit();
      });
  remoteService.Init();
}

}  // namespace salvo
