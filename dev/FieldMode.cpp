/*
 * Turns command-line words into a run of the play field, either from a layout file or from a
 * numbered catalogue level. Parse checks the words, Load fills _layout or the catalogue part of
 * _resources, and Build makes the game scene from these and adds the player component that starts
 * the level. Build relies on what Load or SetCatalogue left behind, so it comes last. A level with
 * no record is reported through a callback that fills _error, not by Build itself.
 */
#include "dev/FieldMode.h"

#include <algorithm>

#include "content/GameDatabaseController.h"
#include "content/LevelCatalogueLoader.h"
#include "content/LevelLayoutFile.h"
#include "content/LevelLayoutTemplate.h"
#include "dev/FieldModePlayer.h"
#include "engine/platform/NumberText.h"
#include "engine/scene/Template.h"
#include "progress/StorageController.h"
#include "scenes/FieldLayoutPlacer.h"

namespace salvo {

namespace {

// Stops a headless run that has nothing else to end it.
class QuitAfter : public engine::Component {
 public:
  explicit QuitAfter(double seconds) : seconds_(seconds) {}
  void Update() override {
    // The limit is compared with the engine clock's own reading, not with the time since this
    // component was added.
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
  // Words that match no option are passed over without an error. An option that takes a value
  // moves i past it, so the value is not read again as an option.
  for (size_t i = 0; i < rest.size(); ++i) {
    const std::string& arg = rest[i];
    const bool hasValue = i + 1 < rest.size();
    // The next word counts as the layout only if it does not start with two dashes: "--field
    // a.json" sets the layout, while "--field --level 3" leaves it empty for the next turn to read
    // --level.
    if (arg == "--field") {
      // Either a layout file or, with --level, nothing.
      if (hasValue && rest[i + 1].rfind("--", 0) != 0) options.layout = rest[++i];
      field = true;
    } else if (arg == "--level") {
      // hasValue is tested first, which keeps rest[i + 1] inside the list. Refusing values below 1
      // leaves 0 free to mean that no level was given.
      if (!hasValue || !engine::ParseNumber(rest[i + 1], options.level) || options.level < 1)
        return refused("--level needs a level number, 1 or more");
      ++i;
    } else if (arg == "--remote") {
      if (!hasValue) return refused("--remote needs a file of remote values");
      options.remoteFile = rest[++i];
    } else if (arg == "--autoplay-shots") {
      if (!hasValue || !engine::ParseNumber(rest[i + 1], options.autoplayShots) ||
          options.autoplayShots < 1)
        return refused("--autoplay-shots needs a whole number of shots, 1 or more");
      ++i;
    } else if (arg == "--demo-drag") {
      // Parsed into a local so that demoDragAngle stays unset unless the option was given; 0
      // degrees is a real angle, not "no drag".
      float angle = 0.0f;
      if (!hasValue || !engine::ParseNumber(rest[i + 1], angle))
        return refused("--demo-drag needs an angle in degrees");
      options.demoDragAngle = angle;
      ++i;
    }
  }
  if (!field) {
    if (options.autoplayShots > 0 || options.demoDragAngle || options.level > 0 ||
        !options.remoteFile.empty())
      return refused("--autoplay-shots, --demo-drag, --level and --remote need --field");
    // An empty optional is a success: field mode was not asked for, which the caller can tell from
    // a refusal.
    return std::optional<Options>();
  }
  // Equal answers mean both or neither were given: no layout and level 0 compares true with true,
  // a layout with level 3 compares false with false.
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
  _resources.levels = std::move(levels);
  _resources.content = std::move(content);
  _catalogueSet = true;
}

engine::Result<void> FieldMode::Load() {
  if (_options.level > 0) {
    if (_catalogueSet) return {};
    if (auto read =
            LevelCatalogueLoader::Load(LevelCatalogueLoader::DefaultFolder(), _configs.BlockSize(),
                                       _resources.levels, _resources.content);
        !read.Ok())
      return read;
    // Set only after a successful read, so a failed Load can be called again.
    _catalogueSet = true;
    return {};
  }
  return LevelLayoutFile::Load(_options.layout, _configs.BlockSize(), _layout);
}

void FieldMode::Build(engine::Engine& engine, const engine::RunOptions& run) {
  // _resources takes bare pointers into _stores, so the stores must stay alive as long as the
  // scene uses them.
  _stores = InMemoryPlayerStores();
  _resources.settings = _stores.settings.get();
  _resources.credentials = _stores.credentials.get();
  _resources.configs = _configs;
  // Leaves at least one step more than the shots autoplay fires: 500 shots ask for 501 or more.
  // Only the copy in _resources changes, not the caller's configs.
  _resources.configs.SetSteps(std::max(FIELD_STEPS, _options.autoplayShots + 1));
  GameSceneBuilder::Options sceneOptions;
  sceneOptions.remoteOverride = _options.remoteFile;
  _game = GameSceneBuilder::Build(engine, _resources, sceneOptions);
  // A player who has been here before and has answered the rate screen: the scene starts on
  // the main screen, and nothing but the level's own end stops the shots.
  _game.storage->SetIsFirstEntrance(false);
  _game.storage->SetIsRateModalShown(true);
  // Needs the catalogue made by the scene builder, and must be done before the player is asked for
  // the level.
  if (_options.level == 0) CaptureLayout();

  engine::Scene& scene = *_game.scene;
  _player = &scene.CreateObject("FieldMode").AddComponent<FieldModePlayer>();
  _player->Setup(_game, _output);
  // A layout file is played as level 1, the Id that CaptureLayout gives its only entry.
  const int level = _options.level > 0 ? _options.level : 1;
  // The callback keeps `this`, so this object must outlive the player's wait for the scene to
  // start.
  _player->PlayLevel(level, [this, level](int levels) {
    _error = "level " + std::to_string(level) + " does not exist: the catalogue has levels 1 to " +
             std::to_string(levels);
  });

  // Autoplay quits the engine by itself, so the timer is added only to a headless run with neither
  // autoplay nor a limit of its own.
  if (_options.autoplayShots > 0) {
    _player->Autoplay(_options.autoplayShots);
  } else if (run.headless && !run.Limited()) {
    scene.CreateObject("QuitAfter").AddComponent<QuitAfter>(HEADLESS_SECONDS);
  }
  if (_options.demoDragAngle) _player->HoldDrag(*_options.demoDragAngle);
}

void FieldMode::CaptureLayout() {
  // Placed through the real templates and captured by the catalogue, as the catalogue build
  // makes a level record of a hand-made layout.
  _placer = std::make_unique<FieldLayoutPlacer>(*_resources.bricks, *_resources.obstacles);
  std::vector<engine::Template> layouts;
  layouts.push_back(LevelLayoutTemplate::Make("Layout", _layout, *_placer));
  _resources.prefabs.SetLevelPrefabs(std::move(layouts));
  // The old records go before SetupLevels runs, so that the layout does not end up behind levels
  // already there.
  _game.catalogue->LevelsBricksDatabase().ClearLevels();
  _game.catalogue->SetupLevels();
  LevelConst entry;
  entry.Id = 1;
  _resources.content.LevelsConst() = {entry};
}

}  // namespace salvo
