/*
 * Provides two ready scenes for ball and aiming tests: SpawnerTest has a lone spawner with helpers
 * for walls and a bottom line, and FieldSceneTest has the built play field with its touch zone.
 * Both load the shipped settings, wire everything in their constructor and record events in logs
 * or counters that a test reads after stepping the engine. Both unload the scene in their
 * destructor, while the members their handlers write to still exist.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Configs.h"
#include "content/PhysicsLayers.h"
#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Template.h"
#include "field/Ball.h"
#include "field/SpawnerBallController.h"
#include "field/TouchZoneView.h"
#include "model/FieldGeometry.h"
#include "scenes/BallTemplates.h"
#include "scenes/PlayFieldBuilder.h"

namespace fieldtest {

using engine::GameObject;
using engine::Vec2;
using salvo::Ball;
using salvo::Configs;
using salvo::SpawnerBallController;

constexpr float kFrame = 0.01f;

// A failed load marks the test as failed but does not stop it: the caller gets default Configs, so
// a fixture constructor can still finish.
inline Configs ShippedSettings() {
  engine::Result<Configs> loaded = Configs::Load(Configs::DefaultSettingsPath());
  EXPECT_TRUE(loaded.Ok()) << loaded.Error().ToString();
  return loaded.Ok() ? *loaded : Configs{};
}

// A bare ball: body, bouncy circle and the Ball component, no look and no field bounds, so
// a test decides alone what the ball meets.
inline engine::Template BareBall(float radius = 0.056f) {
  // The radius is captured by value because the template runs this function later, after BareBall
  // has returned.
  return engine::Template("Ball", [radius](GameObject& root) {
    root.SetTag("ball");
    root.SetLayer(salvo::PhysicsLayers::BALL);
    auto& rb = root.AddComponent<engine::Rigidbody2D>();
    rb.SetGravityScale(0.0f);
    rb.SetFreezeRotation(true);
    auto& collider = root.AddComponent<engine::CircleCollider2D>();
    collider.SetRadius(radius);
    collider.SetMaterial({0.0f, 1.0f});
    auto& ball = root.AddComponent<Ball>();
    ball.SetRigidbody(&rb);
    ball.SetCircleCollider(&collider);
  });
}

// A spawner with its muzzle at the origin, turned by `AimAt`, and an event log.
class SpawnerTest : public ::testing::Test {
 protected:
  SpawnerTest() : configs(ShippedSettings()), scene(engine.CreateScene("Field")) {
    salvo::PlayFieldBuilder::ConfigurePhysics(engine.physics);
    engine::Scene::ConstructionScope scope(scene);
    cannon = &scene.CreateObject("CannonTransform").transform();
    aimObject = &scene.CreateObject("Aim", cannon);
    // The aim is a child of the cannon, turned by -90 degrees against it, so AimAt only has to
    // rotate the cannon for both to turn together.
    aimObject->transform().SetLocalRotation(-90.0f);
    spawner = &scene.CreateObject("Spawner").AddComponent<SpawnerBallController>();
    spawner->SetConfigs(configs);
    spawner->SetBallPrefab(BareBall());
    spawner->SetAim(&aimObject->transform());
    spawner->SetCannonTransform(cannon);
    spawner->SetBurst(configs.BallsPerShot());
    Listen();
  }

  // The scene goes first: its balls still report to the log while they are destroyed.
  ~SpawnerTest() override { engine.UnloadScene(scene); }

  void Listen() {
    spawner->OnShootingStarted.Add(engine::HandlerId::Key(this, 1), [this] { Log("started"); });
    spawner->OnShootingEnded.Add(engine::HandlerId::Key(this, 2), [this] { Log("ended"); });
    spawner->OnAllBallDestroyed.Add(engine::HandlerId::Key(this, 3), [this] { Log("all"); });
    spawner->OnBallDestroyed.Add(engine::HandlerId::Key(this, 4),
                                 [this](Ball&) { Log("destroyed"); });
    // Spawns stay out of the event log: the argument and the game time go to their own two
    // vectors, where the same index means the same spawn.
    spawner->OnBallSpawn.Add(engine::HandlerId::Key(this, 5), [this](int left) {
      spawnArgs.push_back(left);
      spawnTimes.push_back(engine.time.GameTime());
    });
  }
  // Pushes to all three vectors together, so one index gives the name, time and frame of the same
  // event; TimeOf depends on this.
  void Log(const char* what) {
    events.push_back(what);
    eventTimes.push_back(engine.time.GameTime());
    eventFrames.push_back(engine.time.FrameCount());
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (const std::string& e : events)
      n += e == what;
    return n;
  }
  // Gives the time of the first event with that name, or -1 if there was none, so check for -1
  // before comparing times.
  double TimeOf(const std::string& what) const {
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i] == what) return eventTimes[i];
    return -1.0;
  }
  void AimAt(float degrees) { cannon->SetRotation(degrees); }
  // Four bouncy walls around the origin, `half` units away.
  void Box(float half) {
    engine::Scene::ConstructionScope scope(scene);
    // The walls are 0.5 thick, so shifting each centre out by 0.25 puts the inner face exactly at
    // `half`: for 2 the centre is at 2.25 and the face at 2.
    const Vec2 centres[4] = {
        {-half - 0.25f, 0}, {half + 0.25f, 0}, {0, -half - 0.25f}, {0, half + 0.25f}};
    // The extra unit of length closes the corners: for a half of 2 each wall is 5 long and reaches
    // 2.5, the outer face of its neighbours.
    const Vec2 sizes[4] = {
        {0.5f, 2 * half + 1}, {0.5f, 2 * half + 1}, {2 * half + 1, 0.5f}, {2 * half + 1, 0.5f}};
    for (int i = 0; i < 4; ++i) {
      GameObject& wall = scene.CreateObject("Wall");
      wall.SetLayer(salvo::PhysicsLayers::WALL);
      wall.transform().SetPosition(centres[i]);
      auto& box = wall.AddComponent<engine::BoxCollider2D>();
      box.SetSize(sizes[i]);
      box.SetMaterial({0.0f, 1.0f});
    }
  }
  // A "sceneEnd" trigger whose top edge is at `y`.
  GameObject& BottomLine(float y, float width = 20.0f) {
    engine::Scene::ConstructionScope scope(scene);
    GameObject& line = scene.CreateObject("SceneEnd");
    line.SetTag("sceneEnd");
    line.SetLayer(salvo::PhysicsLayers::BOTTOM);
    // The box is 1 high, so a centre half a unit below `y` brings its top edge to `y`.
    line.transform().SetPosition({0.0f, y - 0.5f});
    auto& box = line.AddComponent<engine::BoxCollider2D>();
    box.SetSize({width, 1.0f});
    box.SetIsTrigger(true);
    return line;
  }
  void Run(double seconds) { engine.Advance(seconds, kFrame); }
  // The spawner's list can hold references whose ball is already gone; those are skipped. Use the
  // returned pointers before stepping the engine again, since a frame may destroy balls.
  std::vector<Ball*> LiveBalls() const {
    std::vector<Ball*> out;
    for (const auto& ref : spawner->Balls())
      if (Ball* b = ref.Get()) out.push_back(b);
    return out;
  }

  Configs configs;
  engine::Engine engine;
  // Bound to a scene that the engine creates and owns, so it has to stay declared after the
  // engine.
  engine::Scene& scene;
  engine::Transform* cannon = nullptr;
  GameObject* aimObject = nullptr;
  SpawnerBallController* spawner = nullptr;

  std::vector<std::string> events;
  std::vector<double> eventTimes;
  std::vector<long long> eventFrames;
  std::vector<int> spawnArgs;
  std::vector<double> spawnTimes;
  std::vector<Vec2> hits;
  double hitTime = -1.0;
};

// The real play field with its touch zone spawned and free to drag, wired the way the scene's
// mediator wires it: drags turn the cannon, release fires, aiming at the bottom cancels.
class FieldSceneTest : public ::testing::Test {
 protected:
  FieldSceneTest() : configs(ShippedSettings()), scene(engine.CreateScene("Game")) {
    field = salvo::PlayFieldBuilder::Build(scene, configs, touchZones);
    // The view supplies the raycaster, the aim and the cannon transform, so it must be spawned
    // before any of the wiring below.
    view = field.touchZoneController->SpawnView();
    raycaster = view->PathRaycaster();
    field.touchZoneController->UnBlockDrag();
    field.ballSpawner->SetAim(view->Aim());
    field.ballSpawner->SetCannonTransform(view->CannonTransform());
    view->OnDragE.Add(field.ballSpawner, &SpawnerBallController::AlignDirection);
    view->OnEndDragE.Add(engine::HandlerId::Key(this, 1), [this](const engine::PointerEventData&) {
      ++releases;
      field.ballSpawner->InitShooting();
    });
    // Cancelling resets the spawner first and then tells the touch zone; the counter lets a test
    // see that it happened.
    raycaster->OnAimOnBottom.Add(engine::HandlerId::Key(this, 2), [this] {
      ++aimOnBottom;
      field.ballSpawner->Reset();
      field.touchZoneController->AimOnBottom();
    });
    field.ballSpawner->OnAllBallDestroyed.Add(engine::HandlerId::Key(this, 3),
                                              [this] { ++allGone; });
    // One frame passes here, so each test starts from a scene that has already run once.
    engine.Frame(kFrame);
  }
  ~FieldSceneTest() override { engine.UnloadScene(scene); }

  Vec2 Muzzle() const { return view->Aim()->Position(); }
  // Pointer data for a point of the world.
  engine::PointerEventData At(Vec2 world) const {
    engine::PointerEventData data;
    // Pointer events carry screen positions, so the world point goes through the field's camera
    // first.
    data.position = field.camera->WorldToScreenPoint(world);
    return data;
  }
  // A pointer `distance` units from the cannon in the direction `degrees`.
  engine::PointerEventData Toward(float degrees, float distance = 3.0f) const {
    // Zero degrees points along positive x from the cannon: with the default distance the pointer
    // is then 3 units to its right.
    Vec2 centre = view->CannonTransform()->Position();
    return At(centre + Vec2{1.0f, 0.0f}.Rotated(degrees) * distance);
  }
  // Turns the cannon to `degrees` and redraws the preview from there.
  void AimAndDraw(float degrees) {
    view->CannonTransform()->SetRotation(degrees);
    raycaster->UpdateAim();
  }
  // A static brick-layer box with its lower face at `bottomY`, centred on x.
  GameObject& Block(float x, float bottomY, Vec2 size = {1.0f, 0.4f}) {
    engine::Scene::ConstructionScope scope(scene);
    GameObject& block = scene.CreateObject("Block");
    block.SetLayer(salvo::PhysicsLayers::BRICK);
    // The position is the box's centre, so half the height is added: a lower face at 1 with the
    // default height of 0.4 gives a centre at 1.2.
    block.transform().SetPosition({x, bottomY + size.y * 0.5f});
    block.AddComponent<engine::BoxCollider2D>().SetSize(size);
    return block;
  }
  int ActiveDots() const {
    int n = 0;
    // The dots are pooled, so the size of the pool says nothing about the preview; only the active
    // ones are part of it.
    for (salvo::BaseBall* dot : raycaster->AimParticlesPool())
      n += dot->gameObject().ActiveSelf() ? 1 : 0;
    return n;
  }

  Configs configs;
  salvo::TouchZoneDatabase touchZones;
  engine::Engine engine;
  engine::Scene& scene;
  salvo::PlayField field;
  salvo::TouchZoneView* view = nullptr;
  salvo::PathRaycaster* raycaster = nullptr;
  // Raised by the handlers set up in the constructor, so a test can tell a release that fired from
  // an aim that was cancelled.
  int releases = 0;
  int aimOnBottom = 0;
  int allGone = 0;
};

}  // namespace fieldtest
