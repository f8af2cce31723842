#include "dev/ScreenPreview.h"

#include <iterator>
#include <utility>

#include "dev/FieldModePlayer.h"

#include "content/GameDatabaseController.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasRenderer.h"
#include "flow/GameSceneContext.h"
#include "presentation/BackgroundManager.h"
#include "progress/Level.h"
#include "progress/PlayerStores.h"
#include "progress/StorageController.h"
#include "scenes/GameScreensBuilder.h"
#include "scenes/MainCanvasBuilder.h"
#include "scenes/StartViewBuilder.h"
#include "scenes/UiKit.h"
#include "screens/DebugView.h"
#include "screens/FailView.h"
#include "screens/GameProgressBar.h"
#include "screens/GameView.h"
#include "screens/LevelsListView.h"
#include "screens/MainView.h"
#include "screens/PauseView.h"
#include "screens/SettingsView.h"
#include "screens/StartView.h"
#include "screens/ToastView.h"
#include "screens/ViewManager.h"
#include "screens/WinView.h"
#include "services/AdInventory.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/IARManager.h"
#include "util/CoroutineManager.h"

namespace salvo {

namespace {

struct Entry {
  const char* name;
  EView view;
};
constexpr Entry kScreens[] = {
    {"main", EView::MAIN},         {"game", EView::GAME},   {"pause", EView::PAUSE},
    {"settings", EView::SETTINGS}, {"start", EView::START}, {"video", EView::VIDEO},
    {"loading", EView::LOADING},   {"win", EView::WIN},     {"fail", EView::FAIL},
    {"levels", EView::LEVELS},     {"rate", EView::RATE},   {"developer", EView::DEVELOPMENT},
    {"debug", EView::DEBUG},
};
// Names that show something over a screen: the screen they stand over.
constexpr Entry kOverlays[] = {
    {"toast", EView::SETTINGS},
};

// The ads, over the screen they come on.
struct AdEntry {
  const char* name;
  EView view;
  ScreenPreview::Ad ad;
  ScreenPreview::Banner banner;
};
constexpr AdEntry kAds[] = {
    {"interstitial", EView::GAME, ScreenPreview::Ad::INTERSTITIAL, ScreenPreview::Banner::NONE},
    {"rewarded", EView::FAIL, ScreenPreview::Ad::REWARDED, ScreenPreview::Banner::NONE},
    {"banner", EView::GAME, ScreenPreview::Ad::NONE, ScreenPreview::Banner::TOP},
};

// Sample contents: a level part-way through, won with seven steps left (three stars) in a
// catalogue of 100 levels with 80 layouts.
constexpr int kLevel = 12;
constexpr int kTotalSteps = 20;
constexpr int kUsedSteps = 13;
constexpr int kLevelsCount = 100;
constexpr int kLevelPrefabs = 80;
// The stars of the levels before kLevel on the levels list.
constexpr int kSampleStars[] = {3, 3, 2, 3, 1, 3, 2, 2, 3, 1, 3};

void SetSampleProgress(StorageController& storage);

// The sample player's progress, in memory; the stores outlive every scene of the run.
StorageController& SampleProgress(engine::Scene& scene) {
  static PlayerStores stores = InMemoryPlayerStores();
  auto& storage = scene.CreateObject("Storage").AddComponent<StorageController>(
      *stores.settings, *stores.credentials);
  storage.InitGameData();
  SetSampleProgress(storage);
  return storage;
}

// The sample contents of every screen but the levels list.
void FillSamples(engine::Engine& engine, ViewManager& views) {
  if (auto* main = views.GetView<MainView>(EView::MAIN)) main->SetupLevel(nullptr, kLevel);
  if (auto* game = views.GetView<GameView>(EView::GAME)) {
    game->SetLevelNumber(kLevel);
    game->SetStepsNumber(kTotalSteps - kUsedSteps);
    game->ResetProgressBar(0, kTotalSteps);
    if (game->GameProgressBar()) game->GameProgressBar()->Setup(kUsedSteps, kTotalSteps);
  }
  if (auto* pause = views.GetView<PauseView>(EView::PAUSE)) pause->Setup(1, 0);
  if (auto* win = views.GetView<WinView>(EView::WIN)) {
    win->SetIsBackgroundState(false);
    win->SetLevelNumber(kLevel);
  }
  if (auto* fail = views.GetView<FailView>(EView::FAIL)) {
    fail->SetLevelNumber(kLevel);
    fail->CanRestart(true);
    fail->SetFailVariant(ELostVariant::FINISHED_STEPS);
  }
  if (auto* debug = views.GetView<DebugView>(EView::DEBUG); debug && debug->Text().empty()) {
    debug->AddText("38400000-8cf0-11bd-b23e-10b96e40000d");
    debug->AddText("AbsoluteURL => salvo://open?campaignid=spring24");
    debug->AddTextToField("38400000-8cf0-11bd-b23e-10b96e40000d");
  }
  if (auto* settings = views.GetView<SettingsView>(EView::SETTINGS)) {
    settings->Setup(1, 1);
    settings->TrackingToggles(1, false);
    settings->SetAppVersion(engine.application.Version(), "7f3a9c");
  }
}

// Opens `view` over the screen it is opened from, as the player would see it.
void OpenOver(ViewManager& views, EView view) {
  switch (view) {
    case EView::PAUSE:
    case EView::VIDEO:
      views.ShowView(EView::GAME, false);
      break;
    case EView::SETTINGS:
    case EView::RATE:
      views.ShowView(EView::MAIN, false);
      break;
    case EView::DEVELOPMENT:
    case EView::DEBUG:
      views.ShowView(EView::MAIN, false);
      views.ShowView(EView::SETTINGS, false);
      break;
    default:
      break;
  }
  views.ShowView(view, false);
  // The game slides the rate screen in from below; alone it is shown where it ends.
  if (view == EView::RATE) {
    if (auto* rate = views.GetView<BaseView>(EView::RATE)) rate->transform().SetLocalPosition({});
  }
  // The win screen reveals its stars and bar once open, as after a level.
  if (view == EView::WIN) {
    if (auto* win = views.GetView<WinView>(EView::WIN))
      win->Setup(kLevelsCount, kLevelPrefabs, kTotalSteps - kUsedSteps, false);
  }
  if (view == EView::START) {
    if (auto* start = views.GetView<StartView>(EView::START))
      if (start->StartProgressBar()) start->StartProgressBar()->StartLoading(90.0f, 3.0f);
  }
}

// The list fills in as in the game, from the sample progress.
void FillLevels(ViewManager& views, StorageController& storage,
                const std::vector<LevelConst>& levels) {
  if (auto* list = views.GetView<LevelsListView>(EView::LEVELS)) {
    list->UpdateData(storage.CurrentLevel(), levels);
    list->SetStarsCount(storage.Stars());
  }
}

// The sample stars of the levels before kLevel, in a store the scene already has.
void SetSampleProgress(StorageController& storage) {
  storage.SetCurrentLevel(kLevel);
  for (int i = 0; i < kLevel - 1; ++i) {
    Level level;
    level.Id = i + 1;
    level.Stars = kSampleStars[i % std::size(kSampleStars)];
    storage.UpdateLevelInLevelList(level);
  }
}

// Opens the asked screen once the game scene has started (`--screen NAME`).
class PreviewStart : public engine::Component {
 public:
  PreviewStart(ScreenPreview::InGame scene, EView view) : _scene(std::move(scene)), _view(view) {}
  void Update() override {
    if (!_shown && _scene.game.context->IsSceneStarted()) {
      _shown = true;
      ScreenPreview::Show(engine(), _scene, _view);
    }
    // The ad asked for, once the network has one.
    AdsManager& ads = *_scene.game.ads;
    if (!_shown || _adShown || ads.IsShowingAd()) return;
    if (_scene.options.ad == ScreenPreview::Ad::INTERSTITIAL && ads.IsInterstitialReady()) {
      ads.ShowInterstitial("levelFinish");
      _adShown = true;
    }
    if (_scene.options.ad == ScreenPreview::Ad::REWARDED && ads.IsRewardedVideoAvailable()) {
      ads.ShowRewardedVideo("freeContinueSteps");
      _adShown = true;
    }
  }

 private:
  ScreenPreview::InGame _scene;
  EView _view;
  bool _shown = false;
  bool _adShown = false;
};

// The level shown behind the game screen's sample and its aim.
constexpr float kSampleAim = 64.0f;

}  // namespace

std::vector<EView> ScreenPreview::Views() {
  std::vector<EView> views;
  for (const Entry& e : kScreens)
    views.push_back(e.view);
  return views;
}

std::optional<EView> ScreenPreview::Parse(std::string_view name) {
  for (const Entry& e : kScreens)
    if (name == e.name) return e.view;
  for (const Entry& e : kOverlays)
    if (name == e.name) return e.view;
  for (const AdEntry& e : kAds)
    if (name == e.name) return e.view;
  return std::nullopt;
}

void ScreenPreview::ApplyName(std::string_view name, Options& options) {
  for (const AdEntry& e : kAds) {
    if (name != e.name) continue;
    options.ad = e.ad;
    if (e.banner != Banner::NONE) options.banner = e.banner;
  }
}

const char* ScreenPreview::Names() {
  return "main, game, pause, settings, start, video, loading, win, fail, levels, rate, developer, "
         "debug, toast, interstitial, rewarded, banner";
}

ScreenPreview::Options ScreenPreview::OptionsFor(std::string_view name) {
  Options options;
  options.toast = name == "toast";
  return options;
}

void ScreenPreview::Build(engine::Engine& engine, EView view, const Configs& configs,
                          const std::vector<LevelConst>& levels) {
  engine::Scene& scene = engine.CreateScene("Screen Preview");
  ViewManager* views = nullptr;
  StorageController* storage = nullptr;
  {
    engine::Scene::ConstructionScope scope(scene);
    auto& camera = scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
    camera.SetBackgroundColor(UiKit::Colors::BackgroundDeep);
    auto& timers = scene.CreateObject("Coroutine Manager").AddComponent<CoroutineManager>();
    // The rate screen's stars and button work as in the game (events kept, review in process).
    auto& analytics = timers.gameObject().AddComponent<AnalyticsManager>();
    auto& review = timers.gameObject().AddComponent<IARManager>();
    review.SetCoroutineManager(&timers);

    UiKit kit(scene, engine.graphics);
    MainCanvas canvas = MainCanvasBuilder::Build(kit);
    views = canvas.viewManager;
    // The start screen belongs to the loading scene: under the game's screens, as there.
    views->AddView(StartViewBuilder::Build(kit, *canvas.safeArea));
    storage = &SampleProgress(scene);
    GameScreensBuilder::Build({kit, canvas, &configs, &timers, storage, &analytics, &review});
  }
  FillSamples(engine, *views);
  OpenOver(*views, view);
  if (view == EView::LEVELS) FillLevels(*views, *storage, levels);
}

ScreenPreview::InGame ScreenPreview::BuildInGame(engine::Engine& engine,
                                                 GameSceneBuilder::Resources& resources,
                                                 const Options& options) {
  // The stores outlive every scene of the run.
  static PlayerStores stores = InMemoryPlayerStores();
  resources.settings = stores.settings.get();
  resources.credentials = stores.credentials.get();
  GameSceneBuilder::Options sceneOptions;
  // Every ad fills at once, so the one asked for shows.
  sceneOptions.adInventory = AdInventory::Filling(0.0f);
  InGame built;
  built.options = options;
  built.game = GameSceneBuilder::Build(engine, resources, sceneOptions);
  GameSceneBuilder::GameScene& game = built.game;
  // A player who has been here before, has answered the rate screen and reached level 12.
  game.storage->SetIsFirstEntrance(false);
  game.storage->SetIsRateModalShown(true);
  SetSampleProgress(*game.storage);
  {
    engine::Scene::ConstructionScope scope(*game.scene);
    UiKit kit(*game.scene, engine.graphics);
    // The start screen belongs to the loading scene; here it joins the game's screens.
    if (engine::GameObject* safeArea = game.scene->Find("Main Canvas/Safe Area"))
      game.views->AddView(StartViewBuilder::Build(kit, *safeArea));
    built.player = &game.scene->CreateObject("Screen Preview").AddComponent<FieldModePlayer>();
    built.player->Setup(game, [](const std::string&) {});
  }
  return built;
}

void ScreenPreview::Show(engine::Engine& engine, InGame& scene, EView view) {
  GameSceneBuilder::GameScene& game = scene.game;
  ViewManager& views = *game.views;
  for (EView each : Views())
    if (auto* open = views.GetView<BaseView>(each); open && open->gameObject().ActiveSelf())
      views.HideView(each, false);
  game.background->DisableAllVideos();
  if (scene.options.banner == Banner::BOTTOM) game.ads->ShowBottomBanner(true);
  if (scene.options.banner == Banner::TOP) game.ads->ShowTopBanner(true);
  if (view == EView::GAME) {
    // The real level behind the top bar, its bricks in, the aim line up.
    game.context->PlayLevel(kLevel);
    scene.player->HoldDrag(kSampleAim);
    return;
  }
  FillSamples(engine, views);
  if (view == EView::VIDEO) {
    // The continue overlay stands over a win video, as after a video level.
    for (const LevelConst& level : game.catalogue->LevelConsts()) {
      if (level.WinVideoClip.empty()) continue;
      Level withVideo;
      withVideo.WinVideoClip = level.WinVideoClip;
      game.background->SetWinVideo(withVideo);
      game.background->ShowVideo(EVideo::WIN);
      game.background->PlayVideo(EVideo::WIN);
      break;
    }
  }
  OpenOver(views, view);
  if (view == EView::LEVELS) FillLevels(views, *game.storage, game.catalogue->LevelConsts());
  if (scene.options.toast && game.toast) game.toast->Show(ToastView::LINK_COPIED);
}

void ScreenPreview::Build(engine::Engine& engine, EView view,
                          GameSceneBuilder::Resources& resources, const Options& options) {
  InGame scene = BuildInGame(engine, resources, options);
  engine::Scene::ConstructionScope scope(*scene.game.scene);
  scene.game.scene->CreateObject("Preview Start").AddComponent<PreviewStart>(scene, view);
}

}  // namespace salvo
