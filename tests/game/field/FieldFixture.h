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
#include "field/Ball.h"
#include "field/Brick.h"
#include "model/FieldGeometry.h"
#include "scenes/BrickTemplates.h"
#include "scenes/ObstacleTemplates.h"
#include "util/CoroutineManager.h"

namespace salvo::testing {

// A headless scene with the scene's timer service and the real brick and obstacle templates.
class FieldFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;
  static inline const float kBlock = Configs().BlockSize();
  static inline const FieldGeometry kField{kBlock};

  FieldFixture() {
    engine.physics.SetGravity({0.0f, 0.0f});
    coroutineManager = &scene.CreateObject("CoroutineManager").AddComponent<CoroutineManager>();
  }

  // Teardown raises trigger exits; the tests' journals must still be there to hear them.
  void TearDown() override { engine.UnloadScene(scene); }

  // A brick made as the spawner makes it: template copy, number, Setup.
  Brick& MakeBrick(EBrickType type, int toughness, engine::Vec2 at = {0.0f, 0.0f},
                   bool active = true) {
    engine::GameObject& object = bricks.Make(type).Instantiate(scene, at, 0.0f);
    Brick& brick = *object.GetComponent<Brick>();
    brick.Toughness = toughness;
    brick.Setup(toughness);
    brick.SetIsBricksActive(active);
    return brick;
  }

  // A ball flying at `velocity` from `at`, tagged like the game's balls.
  engine::GameObject& MakeBall(engine::Vec2 at, engine::Vec2 velocity, const char* tag = "ball") {
    engine::GameObject& ball = scene.CreateObject("Ball");
    ball.SetTag(tag);
    ball.SetLayer(PhysicsLayers::BALL);
    ball.transform().SetPosition(at);
    auto& body = ball.AddComponent<engine::Rigidbody2D>();
    body.SetGravityScale(0.0f);
    body.SetVelocity(velocity);
    body.SetSweptMotion(true);  // as the game's balls move
    auto& circle = ball.AddComponent<engine::CircleCollider2D>();
    circle.SetRadius(0.056f);
    circle.SetMaterial({0.0f, 1.0f});
    ball.AddComponent<Ball>();
    return ball;
  }

  // Fires one ball up into `brick` and steps until it has touched it (or gave up), then removes
  // the ball. Returns whether a contact was delivered to the ball's side.
  bool HitWithBall(Brick& brick, const char* tag = "ball") {
    struct Touch : engine::Component {
      bool touched = false;
      void OnCollisionEnter2D(const engine::Collision2D&) override { touched = true; }
    };
    engine::Vec2 at = brick.transform().Position() - engine::Vec2{0.0f, 0.5f};
    engine::GameObject& ball = MakeBall(at, {0.0f, 8.0f}, tag);
    engine::Ref<Touch> touch(ball.AddComponent<Touch>());
    for (int i = 0; i < 30 && touch && !touch->touched; ++i)
      engine.Frame(kStep);
    bool touched = touch && touch->touched;
    scene.Destroy(&ball);
    engine.Frame(kStep);
    return touched;
  }

  // A static trigger box tagged `tag` over `at`, as the bottom line and the zones are.
  engine::GameObject& MakeZone(const std::string& tag, engine::Vec2 at, engine::Vec2 size) {
    engine::GameObject& zone = scene.CreateObject(tag);
    zone.SetTag(tag);
    zone.SetLayer(PhysicsLayers::ZONE);
    zone.transform().SetPosition(at);
    auto& box = zone.AddComponent<engine::BoxCollider2D>();
    box.SetIsTrigger(true);
    box.SetSize(size);
    return zone;
  }

  void Run(double seconds) { engine.Advance(seconds, kStep); }

  engine::Engine engine;
  engine::Scene& scene = engine.CreateScene("field");
  CoroutineManager* coroutineManager = nullptr;
  BrickTemplates bricks{engine.graphics, kBlock};
  ObstacleTemplates obstacles{engine.graphics, kBlock};
};

}  // namespace salvo::testing
