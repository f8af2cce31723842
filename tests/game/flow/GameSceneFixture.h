#pragma once

// The real game scene, built as the game builds it, run headless with a fake remote service,
// stores in memory (or in a folder) and levels made by the test. Drags and taps go the window's
// way: SDL mouse events in window pixels, turned into the engine's by SdlInput, all of a frame's
// events before that frame, as the window's loop does.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/BrickInStorage.h"
#include "content/LevelBricksInStorage.h"
#include "engine/Engine.h"
#include "engine/platform/SdlInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Viewport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "field/AbilitiesButtonsView.h"
#include "field/Brick.h"
#include "field/CannonView.h"
#include "field/MoveObjectsController.h"
#include "field/SpawnerBallController.h"
#include "field/SpawnerBrickController.h"
#include "field/TouchZoneController.h"
#include "field/TouchZoneView.h"
#include "flow/GameSceneContext.h"
#include "model/FieldGeometry.h"
#include "progress/PlayerStores.h"
#include "progress/StorageController.h"
#include "scenes/GameSceneBuilder.h"
#include "screens/BaseView.h"
#include "screens/FailView.h"
#include "screens/ViewManager.h"
#include "screens/WinView.h"
#include "services/APIManager.h"
#include "services/AnalyticsManager.h"
#include "services/RemoteConfigsManager.h"
#include "support/FakeRemoteConfigService.h"
#include "support/TempFolder.h"

namespace salvo::testing {

using Remote = RemoteConfigsManager;

// One brick of a test level: grid column and row (row 0 at the top), number, kind.
struct TestBrick {
  float column;
  float row;
  int toughness;
  EBrickType type = EBrickType::DEFAULT;
  float rotation = 0.0f;  // degrees, counter-clockwise
};

class GameSceneFixture : public ::testing::Test {
 protected:
  static constexpr float DT = 1.0f / 60.0f;
  // Wider than the screen's aspect: the screen (540 x 960) sits letterboxed in it, as in a
  // window the player has resized.
  static constexpr engine::Vec2 WINDOW{640.0f, 960.0f};

  GameSceneFixture() {
    // The shipped remote defaults, with the first start going to the main screen.
    remote->longs = {{Remote::RATE_MODAL_LEVEL_KEY, 0},
                     {Remote::FIRST_START_VARIANT_KEY, 1},
                     {Remote::MOVE_UP_BOTTOM_PERCENT_KEY, 50},
                     {Remote::MOVE_DOWN_BOTTOM_NUMBER_KEY, 3},
                     {Remote::FIRST_LEVEL_BRICKS_VARIANT_KEY, 0},
                     {Remote::FIRST_LEVEL_MOVE_UP_BOTTOM_PERCENT_KEY, 25},
                     {Remote::LVL_COUNT_WITHOUT_INTERSTITIAL_KEY, 3}};
    remote->booleans = {{Remote::IS_ABILITIES_BUTTONS_KEY, true},
                        {Remote::IS_MILLS_LEVEL_2_KEY, true},
                        {Remote::IS_NEW_LEVELS_KEY, true},
                        {Remote::IS_NEW_GAME_DESIGN_KEY, true},
                        {Remote::IS_STOP_BALLS_ANIMATION_KEY, true},
                        {Remote::IS_NEW_SPEED_UP_ANIMATION_KEY, true},
                        {Remote::IS_NEW_ICON_CLOSE_WIN_SCREEN_KEY, true}};
  }

  ~GameSceneFixture() override {
    sdl.reset();
    engine.reset();
  }

  // Settings: the shipped file with `changes` merged in.
  void SetSettings(const nlohmann::json& changes) {
    std::ifstream in(Configs::DefaultSettingsPath());
    nlohmann::json j = nlohmann::json::parse(in);
    j.merge_patch(changes);
    // A folder of its own: parallel test processes must never share one.
    settingsFolder.emplace("salvo-flow-settings");
    std::ofstream(*settingsFolder / "settings.json") << j.dump();
    engine::Result<Configs> loaded = Configs::Load(*settingsFolder / "settings.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.Error().ToString();
    resources.configs = *loaded;
  }

  // Adds a level with these bricks; levels are numbered in the order they are added.
  void AddLevel(const std::vector<TestBrick>& bricks) {
    std::vector<BrickInStorage> stored;
    for (const TestBrick& b : bricks) {
      engine::Vec2 at = FieldGeometry(resources.configs.BlockSize()).CellCentre(b.column, b.row);
      stored.emplace_back(b.type, Vec3{at.x, at.y, 0.0f}, Quat::FromZDegrees(b.rotation),
                          b.toughness);
    }
    int id = static_cast<int>(resources.levels.Levels().size()) + 1;
    resources.levels.AddLevel(LevelBricksInStorage(id, stored));
    LevelConst entry;
    entry.Id = id;
    entry.Image = "level_test";
    entry.BackgroundImage = "bg_test";
    resources.content.LevelsConst().push_back(entry);
  }

  // Builds the scene and runs it until the start-up has happened; `onBuilt` runs on the built
  // scene before its first frame.
  void Start(bool keepStores = false, const std::function<void()>& onBuilt = nullptr) {
    if (resources.configs.Steps() == 0) SetSettings(nlohmann::json::object());
    if (!keepStores) stores = InMemoryPlayerStores();
    resources.settings = stores.settings.get();
    resources.credentials = stores.credentials.get();
    sdl.reset();
    engine = std::make_unique<engine::Engine>();
    if (device) engine->screen.UseProfile(*device);
    sdl = std::make_unique<engine::SdlInput>(*engine);
    GameSceneBuilder::Options options;
    options.remoteService = remote;
    options.bannerFill = bannerFill;
    options.launchMessageToken = launchMessageToken;
    game = GameSceneBuilder::Build(*engine, resources, options);
    if (onBuilt) onBuilt();
    for (int i = 0; i < 30 && !game.context->IsSceneStarted(); ++i)
      engine->Frame(DT);
    ASSERT_TRUE(game.context->IsSceneStarted());
    Run(0.6f);
  }

  void Run(float seconds) { engine->Advance(seconds, DT); }
  // Runs until `done` holds or `limit` game seconds have passed; false on the limit.
  template <class F>
  bool RunUntil(F done, float limit = 60.0f) {
    for (float t = 0.0f; t < limit; t += DT) {
      if (done()) return true;
      engine->Frame(DT);
    }
    return done();
  }

  bool IsOpen(EView view) const {
    auto* screen = game.views->GetView<BaseView>(view);
    return screen && screen->gameObject().ActiveInHierarchy() && !screen->IsClosing();
  }
  GameSceneContext& Context() const { return *game.context; }
  StorageController& Storage() const { return *game.storage; }
  SpawnerBallController& Balls() const { return *game.field.ballSpawner; }
  SpawnerBrickController& Bricks() const { return *game.bricks; }
  TouchZoneView& TouchZone() const { return *game.field.touchZoneController->View(); }
  CannonView& Cannon() const { return *TouchZone().Cannon(); }
  float PanelY() const { return game.field.bottomPanel->transform().Position().y; }
  std::vector<std::string> Events() const { return game.analytics->EventNames(); }
  bool HasEvent(const std::string& name) const {
    std::vector<std::string> events = Events();
    return std::find(events.begin(), events.end(), name) != events.end();
  }
  int ApiCalls(const std::string& name, const std::vector<std::string>& args) const {
    int n = 0;
    for (const ServiceCall& call : game.api->Calls())
      if (call.name == name && call.args == args) ++n;
    return n;
  }

  // Where a screen point lies in the window, in SDL's whole mouse pixels.
  engine::Vec2 ToWindow(engine::Vec2 screen) const {
    const engine::Screen& s = engine->screen;
    engine::Viewport v = engine::Viewport::Fit(
        WINDOW, {static_cast<float>(s.Width()), static_cast<float>(s.Height())});
    engine::Vec2 at = v.ScreenToTarget(screen);
    return {std::round(at.x), std::round(at.y)};
  }
  // Queues the mouse event the window would get for `type` at a screen point; it reaches the
  // game with the next frame.
  void QueueMouse(engine::PointerEvent::Type type, engine::Vec2 screen) {
    engine::Vec2 at = ToWindow(screen);
    SDL_Event e{};
    if (type == engine::PointerEvent::Type::Move) {
      e.type = SDL_MOUSEMOTION;
      e.motion.x = static_cast<Sint32>(at.x);
      e.motion.y = static_cast<Sint32>(at.y);
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.type = type == engine::PointerEvent::Type::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.clicks = 1;
      e.button.x = static_cast<Sint32>(at.x);
      e.button.y = static_cast<Sint32>(at.y);
    }
    sdlQueue.push_back(e);
  }
  // One turn of the window's loop: every queued event, then one frame.
  void PumpFrame() {
    for (const SDL_Event& e : sdlQueue)
      sdl->Handle(e, WINDOW);
    sdlQueue.clear();
    engine->Frame(DT);
  }
  void Pointer(engine::PointerEvent::Type type, engine::Vec2 screen) {
    QueueMouse(type, screen);
    PumpFrame();
  }
  // A quick click: press and release arrive before the same frame.
  void TapScreen(engine::Vec2 at) {
    QueueMouse(engine::PointerEvent::Type::Down, at);
    QueueMouse(engine::PointerEvent::Type::Up, at);
    PumpFrame();
  }
  // A click held down for `seconds` before the release.
  void HoldScreen(engine::Vec2 at, float seconds) {
    Pointer(engine::PointerEvent::Type::Down, at);
    Run(seconds);
    Pointer(engine::PointerEvent::Type::Up, at);
  }
  engine::Vec2 ScreenOf(engine::Button* button) const {
    auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
    auto* canvas = button->gameObject().GetComponentInParent<engine::Canvas>();
    engine::Rect r = rect->CanvasRect();
    return canvas->CanvasToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  }
  void Tap(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    TapScreen(ScreenOf(button));
  }
  // A button on the play field, pressed where the player sees it through the camera.
  engine::Vec2 ScreenOfWorld(const engine::Transform& t) const {
    return game.field.camera->WorldToScreenPoint(t.Position());
  }
  void TapWorld(const engine::Transform& t) { TapScreen(ScreenOfWorld(t)); }
  // A drag from above the cannon towards `worldTarget`, released there.
  void Drag(engine::Vec2 worldTarget) {
    engine::Camera& camera = *game.field.camera;
    engine::Vec2 cannon = TouchZone().CannonTransform()->Position();
    engine::Vec2 dir = (worldTarget - cannon).Normalized();
    engine::Vec2 start = cannon + dir * 1.2f;
    Pointer(engine::PointerEvent::Type::Down, camera.WorldToScreenPoint(start));
    for (int i = 1; i <= 6; ++i)
      Pointer(engine::PointerEvent::Type::Move,
              camera.WorldToScreenPoint(start + (worldTarget - start) * (i / 6.0f)));
    Pointer(engine::PointerEvent::Type::Up, camera.WorldToScreenPoint(worldTarget));
  }
  // Plays level `level` from the main screen's flow and waits for its bricks.
  void WaitForAiming() {
    ASSERT_TRUE(RunUntil([&] {
      return IsOpen(EView::GAME) && !IsOpen(EView::LOADING) && !TouchZone().BlockDragging() &&
             Balls().CannonCanShoot();
    }));
  }
  // Shoots at `target` and waits until the shot is over (or a screen replaced the game).
  void Shoot(engine::Vec2 target) {
    WaitForAiming();
    int before = Context().UsedSteps();
    Drag(target);
    ASSERT_GT(Context().UsedSteps(), before) << "the drag did not fire";
    ASSERT_TRUE(RunUntil([&] { return Balls().Balls().empty() && Balls().CannonCanShoot(); }));
    Run(0.5f);
  }
  // Fires and recalls the balls at once with a click on the stop-balls button.
  void ShootAndStop() {
    WaitForAiming();
    Drag({2.0f, 3.0f});
    ClickStopBalls();
    ASSERT_TRUE(RunUntil([&] { return Balls().Balls().empty() && Balls().CannonCanShoot(); }));
    Run(0.4f);
  }
  void ClickStopBalls() {
    engine::GameObject* stop = game.abilities->StopBallsGameObject();
    ASSERT_NE(stop, nullptr);
    ASSERT_TRUE(RunUntil([&] { return stop->ActiveInHierarchy(); }, 2.0f));
    TapWorld(stop->transform());
    ASSERT_FALSE(stop->ActiveSelf()) << "the click on the stop-balls button did not reach it";
  }
  static engine::GameObject* FindChild(engine::GameObject& root, const std::string& name) {
    if (root.Name() == name) return &root;
    for (const auto& child : root.Children())
      if (engine::GameObject* found = FindChild(*child, name)) return found;
    return nullptr;
  }
  engine::Button* ButtonOf(EView view, const std::string& name) const {
    engine::GameObject* object = FindChild(game.views->GetView<BaseView>(view)->gameObject(), name);
    return object ? object->GetComponent<engine::Button>() : nullptr;
  }
  // The main screen's play button: the stored current level behind the loading overlay.
  void PlayFromMain() {
    ASSERT_TRUE(IsOpen(EView::MAIN));
    Tap(ButtonOf(EView::MAIN, "Play Button"));
    WaitForAiming();
  }

  std::optional<engine::DeviceProfile> device;  // the desktop window when empty
  bool bannerFill = false;                      // the ad stand-in shows its banners
  std::string launchMessageToken;               // the push message the game is started from
  std::shared_ptr<FakeRemoteConfigService> remote = std::make_shared<FakeRemoteConfigService>();
  GameSceneBuilder::Resources resources;
  PlayerStores stores;
  std::optional<testing::TempFolder> settingsFolder;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::SdlInput> sdl;
  std::vector<SDL_Event> sdlQueue;
  GameSceneBuilder::GameScene game;
};

}  // namespace salvo::testing
