#include "scenes/GameSceneBuilder.h"
#include "model/FieldGeometry.h"

#include <utility>

#include "content/GameDatabaseController.h"
#include "content/LevelBricksMapper.h"
#include "content/LevelGeneratorManager.h"
#include "engine/Engine.h"
#include "engine/platform/AssetFolder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/video/VideoPlayer.h"
#include "field/AbilitiesButtonsView.h"
#include "field/BricksController.h"
#include "field/MoveObjectsController.h"
#include "field/SceneLimitsView.h"
#include "field/SpawnerBallController.h"
#include "field/SpawnerBrickController.h"
#include "field/TouchZoneController.h"
#include "field/WarningZoneController.h"
#include "flow/BackKey.h"
#include "flow/GameSceneContext.h"
#include "flow/GameSceneLoader.h"
#include "presentation/BackgroundManager.h"
#include "presentation/BackgroundView.h"
#include "presentation/OneShotEffect.h"
#include "presentation/SoundsManager.h"
#include "progress/StorageController.h"
#include "scenes/AbilitiesButtonsBuilder.h"
#include "scenes/BrickTemplates.h"
#include "scenes/FieldContentCheck.h"
#include "scenes/GameScreensBuilder.h"
#include "scenes/MainCanvasBuilder.h"
#include "scenes/ObstacleTemplates.h"
#include "scenes/PlayFieldBuilder.h"
#include "scenes/UiKit.h"
#include "screens/AdaptivePositionController.h"
#include "screens/CanvasManager.h"
#include "screens/ViewManager.h"
#include "services/APIManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/IARManager.h"
#include "services/LocalPushService.h"
#include "services/LocalSocialSdk.h"
#include "services/NotificationManager.h"
#include "services/RemoteConfigService.h"
#include "services/RemoteConfigsManager.h"
#include "services/RemoteServiceManager.h"
#include "services/SocialManager.h"
#include "services/StringsManager.h"
#include "util/CoroutineManager.h"
#include "util/TimerManager.h"

namespace salvo {

namespace {

using engine::GameObject;

// The background sits above the field's flat backdrop and below everything that plays.
constexpr int kBackgroundOrder = -9;
// Sized so that the picture covers the field at its resting scale and grows past it on a win.
// The screen-fit shifts of this field's panels, worked out with its camera (FieldGeometry,
// PlayFieldBuilder::CAMERA_WIDTH_OR_HEIGHT) so that from a tall notched phone to a 3:4 tablet,
// with or without a top banner, the top sits under the top bar, the floor with the ability
// buttons above the screen's bottom edge, and sixteen rows fit between with a fifth of a cell
// to spare. At the design's 9:16 the panels stay. In cells, as the field is.
AdaptivePositionController::Shifts FitShifts(const FieldGeometry& g) {
  const float cell = g.BlockSize();
  // Every shift is a plain multiple of the cell, so the fit scales with the block size: a cell of
  // 2 gives a bottomTall of -2.314 and a topSlope of 2.778. A change to the field's row count or
  // camera width means working these factors out again.
  return {.bottomTall = -1.157f * cell,
          .bottomMedium = -0.579f * cell,
          .bottomWide = 0.0f,
          .topSlope = 1.389f * cell,
          .topOffset = 0.0868f * cell,
          .bannerOffset = -0.648f * cell,
          .topBannerWide = -0.382f * cell};
}

// A test banner: a white strip with a caption, as an ad network's test ad looks.
void BannerStandIn(UiKit& kit, GameObject& banner) {
  // The strip is not a raycast target, so it is left out when the UI looks for what a touch has
  // hit.
  engine::Image& fill = banner.AddComponent<engine::Image>();
  fill.SetColor(engine::Color::Hex(0xf2f2f2));
  fill.SetRaycastTarget(false);
  kit.Text(banner, "Caption", "Test banner", 28.0f, UiKit::Anchor::Center, {}, {600.0f, 40.0f},
           engine::Color::Hex(0x3a3f58));
  // Starts hidden, after its fill and caption are in place. Build passes this same object to the
  // ads manager.
  banner.SetActive(false);
}

// Dividing by the reset scale cancels the scale the picture rests at. With WallInnerX at 5 and a
// reset scale of 0.8, say, the width is 10 / 0.8 = 12.5, which shows as 10 again once scaled. The
// height follows from the camera size, which is half the view's height, in the same way.
engine::Vec2 BackgroundSize(const FieldGeometry& geometry) {
  return {2.0f * geometry.WallInnerX() / ImageView::RESET_SCALE,
          2.0f * geometry.CameraSize() / ImageView::RESET_SCALE};
}

// The bomb's burst, from its row of the settings.
engine::Template BombEffect(engine::Graphics& graphics, const BallEffectData& data) {
  // The sprite is looked up once, and the template's function keeps that pointer together with its
  // own copy of the settings row. Later changes to the row therefore don't reach a template that
  // is already made, and the template must not be used once the sprite is gone.
  const engine::Sprite* glow = graphics.GetSprite("glow");
  return engine::Template("BombEffect", [glow, data](GameObject& root) {
    // A count of zero or less falls back to 32 for the constructor only; the burst count on the
    // next lines still takes the row's own number.
    auto& particles = root.AddComponent<engine::ParticleSystem>(data.count > 0 ? data.count : 32);
    particles.SetSprite(glow);
    particles.SetBurstCount(data.count);
    // Spreads are derived from single values in the row. A speed of 10 gives 4 to 10, a lifetime
    // of 0.5 gives 0.3 to 0.5, and a size of 1 gives 0.6 to 1.4.
    particles.SetSpeed(data.speed * 0.4f, data.speed);
    particles.SetLifetime(data.lifetime * 0.6f, data.lifetime);
    particles.SetStartSize(data.size * 0.6f, data.size * 1.4f);
    particles.SetStartColor(data.color);
    // Ends on the same colour at zero alpha, so particles fade out without shifting hue.
    particles.SetEndColor(data.color.WithAlpha(0.0f));
    particles.SetSortingOrder(20);
    // The effect is given the upper end of the lifetime range, which is the longest any particle
    // of the burst can last.
    root.AddComponent<OneShotEffect>().Setup(&particles, data.lifetime);
  });
}

// The layer starts fully transparent and without a sprite, so nothing shows until a picture is set
// and its alpha raised. Build puts the ImageView on this same object.
engine::SpriteRenderer& BackgroundLayer(engine::Scene& scene, GameObject& parent, const char* name,
                                        engine::Vec2 size) {
  GameObject& layer = scene.CreateObject(name, &parent.transform());
  auto& sprite = layer.AddComponent<engine::SpriteRenderer>();
  sprite.SetSize(size);
  sprite.SetSortingOrder(kBackgroundOrder);
  sprite.SetAlpha(0.0f);
  return sprite;
}

// A background video player: drawn over the camera's background, under the picture's order.
// The level video fades in from transparent (its Setup); the win video, which has no Setup,
// plays opaque over the level video it follows.
background::VideoView& BackgroundVideo(engine::Scene& scene, GameObject& parent, const char* name,
                                       CoroutineManager& coroutines, bool looping, float alpha) {
  GameObject& layer = scene.CreateObject(name, &parent.transform());
  auto& player = layer.AddComponent<engine::VideoPlayer>();
  player.SetSortingOrder(kBackgroundOrder);
  player.SetTargetCameraAlpha(alpha);
  player.SetLooping(looping);
  auto& view = layer.AddComponent<background::VideoView>();
  view.SetVideoPlayer(&player);
  view.SetCoroutineManager(&coroutines);
  // Switched off only after the player and the view are wired, so the layer is complete by the
  // time something activates it.
  layer.SetActive(false);
  return view;
}

}  // namespace

// These are defaulted here because the header only forward-declares the template classes, and a
// unique_ptr needs the complete type to destroy what it holds. Declaring the move constructor also
// rules out copying, so a Resources has one owner at a time.
GameSceneBuilder::Resources::Resources() = default;
GameSceneBuilder::Resources::~Resources() = default;
GameSceneBuilder::Resources::Resources(Resources&&) noexcept = default;

std::shared_ptr<IRemoteConfigService> GameSceneBuilder::RemoteService(engine::Engine& engine,
                                                                      const Configs& configs,
                                                                      const Options& options) {
  if (options.remoteService) return options.remoteService;
  RemoteConfigService::Options remote;
  remote.overrideFile = options.remoteOverride;
  remote.domain = options.backend.empty() ? configs.Domain() : options.backend;
  // No traffic to a name that cannot be ours: the shipped address is a placeholder.
  const bool named =
      !options.backend.empty() || !RemoteConfigService::IsReservedAddress(configs.Domain());
  if (named && !remote.domain.empty())
    remote.fetchUrl = RemoteConfigService::FetchUrl(
        remote.domain,
        options.deviceId.empty() ? engine.application.DeviceUniqueIdentifier() : options.deviceId);
  // Unhosted: the service outlives the loading scene, and drops a late answer itself.
  remote.fetcher = options.fetcher ? options.fetcher : engine.http.Fetcher();
  if (!options.dataDir.empty())
    remote.cacheFile = options.dataDir / RemoteConfigService::CACHE_FILE;
  return std::make_shared<RemoteConfigService>(std::move(remote));
}

std::shared_ptr<AnalyticsSinks> GameSceneBuilder::Analytics(const Options& options) {
  if (options.analyticsSinks) return options.analyticsSinks;
  if (options.dataDir.empty()) return nullptr;
  return AnalyticsSinks::OpenFiles(options.dataDir);
}

GameSceneBuilder::GameScene GameSceneBuilder::Build(engine::Engine& engine, Resources& res,
                                                    const Options& options) {
  GameScene built;
  engine::Scene& scene = engine.CreateScene("Game");
  engine::Scene::ConstructionScope scope(scene);
  BuildSteps(scene, res, options, built).Finish();
  return built;
}

engine::SceneBuild GameSceneBuilder::BuildSteps(engine::Scene& scene, Resources& res,
                                                Options options, GameScene& built) {
  built.scene = &scene;
  engine::Engine& engine = scene.engine();
  engine::Graphics& graphics = engine.graphics;
  Configs& configs = res.configs;

  res.bricks = std::make_unique<BrickTemplates>(graphics, configs.BlockSize());
  res.obstacles = std::make_unique<ObstacleTemplates>(graphics, configs.BlockSize());
  FieldContentCheck::Verify(engine, *res.bricks, configs);
  res.levels.SetBrickTypes(res.bricks->Table());
  res.levels.SetDynamicObjectTypes(res.obstacles->Table());
  if (const BallEffectData* bomb = configs.FindBallEffect(EBall::BOMB))
    configs.SetParticleSystem(EBall::BOMB, BombEffect(graphics, *bomb));

  // --- the play field --------------------------------------------------------------------
  built.field = PlayFieldBuilder::Build(scene, configs, res.touchZone);
  PlayField& field = built.field;
  GameObject& panel = *field.bottomPanel;
  co_yield 0.25f;

  // --- services and controllers ------------------------------------------------------------
  GameObject& managers = scene.CreateObject("Managers");
  auto& coroutines = managers.AddComponent<CoroutineManager>();
  auto& timers = managers.AddComponent<TimerManager>();
  std::shared_ptr<IRemoteConfigService> service = RemoteService(engine, configs, options);
  auto& remoteService = managers.AddComponent<RemoteServiceManager>(service);
  auto& remoteConfigs = managers.AddComponent<RemoteConfigsManager>();
  remoteConfigs.SetRemoteServiceManager(&remoteService);
  res.levelValues = std::make_unique<RemoteConfigsLevelValues>(remoteConfigs);
  auto& storage = managers.AddComponent<StorageController>(*res.settings, *res.credentials);
  auto& mapper = managers.AddComponent<LevelBricksMapper>();
  auto& catalogue = managers.AddComponent<GameDatabaseController>();
  mapper.SetGameDatabaseController(&catalogue);
  catalogue.Setup(&res.prefabs, &res.levels, &res.content, &mapper, res.levelValues.get());
  auto& generator = managers.AddComponent<LevelGeneratorManager>();
  auto& api = managers.AddComponent<APIManager>();
  auto& ads = managers.AddComponent<AdsManager>();
  // The social SDK and the push service of this platform, before the managers that use them.
  auto& socialSdk = managers.AddComponent<LocalSocialSdk>();
  auto& social = managers.AddComponent<SocialManager>();
  social.SetSdk(&socialSdk);
  auto& analytics = managers.AddComponent<AnalyticsManager>();
  analytics.SetSinks(Analytics(options));
  analytics.SetSocialManager(&social);
  api.Setup(&configs, &storage, &analytics, &ads);
  api.SetDomain(options.backend);
  auto& review = managers.AddComponent<IARManager>();
  review.SetCoroutineManager(&coroutines);
  auto& push = managers.AddComponent<LocalPushService>();
  push.Setup(&storage);
  // The push service reports the message the game was started from once it is listened to,
  // as the phones' push services do for a notification that launched the app.
  if (!options.launchMessageToken.empty())
    push.Report({true, {{{NotificationManager::MESSAGE_TOKEN, options.launchMessageToken}}}});
  auto& notifications = managers.AddComponent<NotificationManager>();
  notifications.SetPushService(&push);
  auto& strings = managers.AddComponent<StringsManager>();
  auto& sounds = managers.AddComponent<SoundsManager>();
  if (res.sounds.SoundItems().empty())
    res.sounds = SoundManagerDatabase::Load(engine::AssetFolder::Path());
  sounds.Setup(&res.sounds, &storage);
  auto& bricksController = managers.AddComponent<BricksController>();
  auto& bricksSpawner = managers.AddComponent<SpawnerBrickController>();
  bricksSpawner.Setup(&catalogue, &remoteConfigs, &coroutines, &field.bricks->transform());
  field.touchZoneController->SetRemoteConfigsManager(&remoteConfigs);
  MoveObjectsController& mover = *field.moveObjects;
  SceneLimitsView& limits = *field.sceneLimits;
  WarningZoneController& zones = *field.warningZones;
  AbilitiesButtonsView& abilities = AbilitiesButtonsBuilder::Build(scene, graphics, nullptr);
  // The ability buttons sit on the floor under the bottom line: they follow the panel, its fit
  // shift included.
  abilities.SetFollowPanel(&panel.transform());
  auto& adaptive = managers.AddComponent<AdaptivePositionController>();
  adaptive.Setup(&field.topPanel->transform(), &panel.transform(),
                 FitShifts(FieldGeometry(configs.BlockSize())));

  co_yield 0.45f;

  // --- backgrounds ----------------------------------------------------------------------------
  GameObject& backgroundRoot = scene.CreateObject("Background");
  const engine::Vec2 backgroundSize = BackgroundSize(FieldGeometry(configs.BlockSize()));
  engine::SpriteRenderer& picture =
      BackgroundLayer(scene, backgroundRoot, "ImageBackground", backgroundSize);
  auto& image = picture.gameObject().AddComponent<ImageView>();
  image.SetSpriteRenderer(&picture);
  background::VideoView& levelVideo =
      BackgroundVideo(scene, backgroundRoot, "LevelVideo", coroutines, true, 0.0f);
  background::VideoView& winVideo =
      BackgroundVideo(scene, backgroundRoot, "WinVideo", coroutines, false, 1.0f);
  auto& backgroundView = backgroundRoot.AddComponent<BackgroundView>();
  backgroundView.Setup(&levelVideo, &winVideo, &image);
  auto& background = backgroundRoot.AddComponent<BackgroundManager>();
  background.Setup(&backgroundView, &coroutines, &remoteConfigs);

  co_yield 0.55f;

  // --- screens, in drawing order ----------------------------------------------------------------
  UiKit kit(scene, graphics);
  MainCanvas canvas = MainCanvasBuilder::Build(kit);
  GameScreensBuilder::Build({kit, canvas, &configs, &coroutines, &storage, &analytics, &review});
  ViewManager& views = *canvas.viewManager;
  // The ad stand-in's banner, over every screen; the ads manager places and shows it.
  GameObject& banner = kit.Stretched(*canvas.canvas, "Banner Stand-in");
  BannerStandIn(kit, banner);
  ads.SetBannerView(&banner);
  ads.SetBannerFill(options.bannerFill);

  co_yield 0.9f;

  // --- the mediator ---------------------------------------------------------------------------
  GameObject& contextObject = scene.CreateObject("GameSceneContext");
  auto& loader = contextObject.AddComponent<GameSceneLoader>();
  auto& context = contextObject.AddComponent<GameSceneContext>();
  context.Setup({._storageController = &storage,
                 ._configs = &configs,
                 ._gameDatabaseController = &catalogue,
                 ._apiManager = &api,
                 ._adsManager = &ads,
                 ._socialManager = &social,
                 ._analyticsManager = &analytics,
                 ._remoteConfigsManager = &remoteConfigs,
                 ._notificationManager = &notifications,
                 ._stringsManager = &strings,
                 ._bricksController = &bricksController,
                 ._bricksSpawnerManager = &bricksSpawner,
                 ._ballSpawnerManager = field.ballSpawner,
                 ._warningZoneController = &zones,
                 ._coroutineManager = &coroutines,
                 ._viewManager = &views,
                 ._timerManager = &timers,
                 ._soundsManager = &sounds,
                 ._levelGeneratorManager = &generator,
                 ._backgroundManager = &background,
                 ._canvasManager = canvas.canvasManager,
                 ._touchZoneController = field.touchZoneController,
                 ._moveObjectsController = &mover,
                 ._abilitiesButtonsView = &abilities,
                 ._sceneLimitsView = &limits,
                 ._adaptivePositionController = &adaptive,
                 ._cameraConstantWidth = field.cameraFit},
                &loader.OnSceneLoaded);
  contextObject.AddComponent<BackKey>().SetViewManager(&views);

  built.context = &context;
  built.storage = &storage;
  built.bricks = &bricksSpawner;
  built.mover = &mover;
  built.abilities = &abilities;
  built.views = &views;
  built.ads = &ads;
  built.analytics = &analytics;
  built.api = &api;
  built.sounds = &sounds;
  built.background = &background;
  built.remoteConfigs = &remoteConfigs;
  built.remoteService = &remoteService;
  built.catalogue = &catalogue;
  built.coroutines = &coroutines;
}

}  // namespace salvo
