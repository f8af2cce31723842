/*
 * Gives the physics tests a small world to build in: an engine, one scene and a shared journal of
 * contact events. Tests place objects with Ball and Box, attach a ContactLog through Log, advance
 * the simulation with Step and then read the journal. Since the logs write to one vector, the
 * order of events across different objects can be checked as well.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"

namespace physics_test {

using namespace engine;

// Writes every contact hook into a journal as "object:Hook:other".
class ContactLog : public Component {
 public:
  // The journal is not owned and must outlive this component.
  explicit ContactLog(std::vector<std::string>* log) : log_(log) {}
  void OnCollisionEnter2D(const Collision2D& c) override {
    last = c;
    ++collisions;
    Note("Collision", c.gameObject().Name());
  }
  void OnTriggerEnter2D(Collider2D& other) override { Note("Enter", other.gameObject().Name()); }
  void OnTriggerExit2D(Collider2D& other) override { Note("Exit", other.gameObject().Name()); }

  // The latest collision only, kept as a copy so a test can inspect it after the step.
  Collision2D last;
  int collisions = 0;

 private:
  void Note(const char* what, const std::string& other) {
    log_->push_back(gameObject().Name() + ":" + what + ":" + other);
  }
  std::vector<std::string>* log_;
};

// Keeps a constant speed along the current direction each physics step, like the game's balls.
class ConstantSpeed : public Component {
 public:
  explicit ConstantSpeed(float speed) : speed_(speed) {}
  void FixedUpdate() override {
    auto* rb = gameObject().GetComponent<Rigidbody2D>();
    // Restores the speed but keeps the direction, so a bounce still turns the ball. The object
    // must carry a Rigidbody2D.
    rb->SetVelocity(rb->Velocity().Normalized() * speed_);
  }

 private:
  float speed_;
};

constexpr float kBallRadius = 0.056f;
constexpr float kBrick = 0.432f;
// Lets a ball leave a surface with its full speed and its motion along the surface unchanged,
// which the bounce tests rely on.
constexpr PhysicsMaterial2D kBouncy{0.0f, 1.0f};

class PhysicsTest : public ::testing::Test {
 protected:
  // Gravity is off, so the path is a straight line that tests can compute: at 10 units per second
  // a ball moves 0.2 per step.
  GameObject& Ball(const std::string& name, Vec2 position, Vec2 velocity) {
    GameObject& go = scene.CreateObject(name);
    go.transform().SetPosition(position);
    auto& rb = go.AddComponent<Rigidbody2D>();
    rb.SetGravityScale(0.0f);
    rb.SetVelocity(velocity);
    auto& c = go.AddComponent<CircleCollider2D>();
    c.SetRadius(kBallRadius);
    c.SetMaterial(kBouncy);
    go.SetTag("ball");
    return go;
  }
  // Without a Rigidbody2D the box is static; tests that move one add a kinematic body themselves.
  GameObject& Box(const std::string& name, Vec2 position, Vec2 size, bool trigger = false) {
    GameObject& go = scene.CreateObject(name);
    go.transform().SetPosition(position);
    auto& c = go.AddComponent<BoxCollider2D>();
    c.SetSize(size);
    c.SetIsTrigger(trigger);
    c.SetMaterial(kBouncy);
    return go;
  }
  ContactLog& Log(GameObject& go) { return go.AddComponent<ContactLog>(&log); }
  // Runs physics only, so objects queued for destruction stay until a frame ends.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i)
      engine.physics.Step(Time::kFixedDeltaTime);
  }

  std::vector<std::string> log;  // outlives the engine: teardown hooks may still write
  Engine engine;
  // Declared after engine because its initializer uses it.
  Scene& scene = engine.CreateScene("physics");
};

}  // namespace physics_test
