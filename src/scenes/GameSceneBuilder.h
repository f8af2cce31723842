#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "content/Configs.h"
#include "content/LevelsBricksDatabase.h"
#include "content/LevelsContentDatabase.h"
#include "content/LevelsPrefabsDatabase.h"
#include "engine/core/Event.h"
#include "engine/core/SceneBuild.h"
#include "field/TouchZoneDatabase.h"
#include "presentation/SoundManagerDatabase.h"
#include "scenes/PlayField.h"
#include "services/RemoteConfigService.h"
#include "services/RemoteConfigsLevelValues.h"

namespace engine {
class CredentialStore;
class Engine;
class KeyValueStore;
class Scene;
}  // namespace engine

namespace salvo {

class APIManager;
class AbilitiesButtonsView;
class AdsManager;
class AnalyticsManager;
struct AnalyticsSinks;
class BackgroundManager;
class BrickTemplates;
class CoroutineManager;
class GameDatabaseController;
class GameSceneContext;
class IRemoteConfigService;
class MoveObjectsController;
class ObstacleTemplates;
class RemoteConfigsManager;
class RemoteServiceManager;
class SoundsManager;
class SpawnerBrickController;
class StorageController;
class ViewManager;

// Builds the game scene: the play field, every component and screen, the mediator with all
// of them set into its fields, and the start-up: the scene reads its remote values first, then
// the mediator runs the scene start (main screen, or level 1 at once on a first start).
class GameSceneBuilder {
 public:
  // What the scene reads from and must outlive it: the settings, the level catalogue, the
  // player's stores and the templates. Owned by the caller, declared before the Engine.
  struct Resources {
    Configs configs;
    LevelsBricksDatabase levels;
    LevelsContentDatabase content;
    LevelsPrefabsDatabase prefabs;
    TouchZoneDatabase touchZone;
    SoundManagerDatabase sounds;  // read from the asset folder by Build when empty
    engine::KeyValueStore* settings = nullptr;
    engine::CredentialStore* credentials = nullptr;
    std::unique_ptr<BrickTemplates> bricks;
    std::unique_ptr<ObstacleTemplates> obstacles;
    std::unique_ptr<RemoteConfigsLevelValues> levelValues;

    Resources();
    ~Resources();
    Resources(Resources&&) noexcept;
  };

  struct Options {
    std::filesystem::path remoteOverride;                 // --remote FILE; empty: none
    std::shared_ptr<IRemoteConfigService> remoteService;  // null: the built-in service
    // The built-in service: the backend a run names (--backend URL, over the settings'
    // `_domain`; empty: the settings' one, asked only when it is not a reserved name), how it
    // is asked and for which device (empty: the engine's client and device), and the data
    // folder that keeps the last values fetched (empty: none kept).
    std::string backend;
    RemoteConfigService::Fetcher fetcher;
    std::string deviceId;
    std::filesystem::path dataDir;
    std::string launchMessageToken;  // a push message the app was opened with
    bool bannerFill = false;         // the ad stand-in shows banners (a test strip)
    // Where analytics events go: null means the files of the data folder (none without one).
    std::shared_ptr<AnalyticsSinks> analyticsSinks;
  };

  // What was built, for the game's own tools and tests.
  struct GameScene {
    engine::Scene* scene = nullptr;
    GameSceneContext* context = nullptr;
    PlayField field;
    StorageController* storage = nullptr;
    SpawnerBrickController* bricks = nullptr;
    MoveObjectsController* mover = nullptr;
    AbilitiesButtonsView* abilities = nullptr;
    ViewManager* views = nullptr;
    AdsManager* ads = nullptr;
    AnalyticsManager* analytics = nullptr;
    APIManager* api = nullptr;
    SoundsManager* sounds = nullptr;
    BackgroundManager* background = nullptr;
    RemoteConfigsManager* remoteConfigs = nullptr;
    RemoteServiceManager* remoteService = nullptr;
    GameDatabaseController* catalogue = nullptr;
    CoroutineManager* coroutines = nullptr;
  };

  static GameScene Build(engine::Engine& engine, Resources& resources, const Options& options);
  // The same, in steps (a background load of the scene): `built` is filled by the last one.
  // The resources and `built` must outlive the build.
  static engine::SceneBuild BuildSteps(engine::Scene& scene, Resources& resources, Options options,
                                       GameScene& built);

  // The built-in remote-configuration service of these options: `options.remoteService` when
  // set. Shared by the loading scene, which starts it, and the game scene, which reads it.
  // Without a fetcher or a device id of the options', the engine's HTTP client asks, for the
  // device the engine reports.
  static std::shared_ptr<IRemoteConfigService> RemoteService(engine::Engine& engine,
                                                             const Configs& configs,
                                                             const Options& options);
  // The analytics sinks of these options: `options.analyticsSinks` when set, else the files
  // of the data folder; null without either. Shared by both scenes, as the service is.
  static std::shared_ptr<AnalyticsSinks> Analytics(const Options& options);
};

}  // namespace salvo
