#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "content/Configs.h"
#include "engine/physics/Collision2D.h"
#include "engine/scene/Template.h"
#include "field/Moving.h"
#include "scenes/BallTemplates.h"
#include "scenes/PlayFieldBuilder.h"
#include "tests/game/field/FieldFixture.h"

namespace salvo::testing {
namespace {

using engine::Vec2;

// Counts the ball's solid contacts with one object into the test's counter (a ball that got
// through leaves the field and is gone).
class ContactCounter : public engine::Component {
 public:
  ContactCounter(const engine::GameObject* target, int* contacts)
      : target_(target), contacts_(contacts) {}
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    if (&c.gameObject() == target_) ++*contacts_;
  }

 private:
  const engine::GameObject* target_;
  int* contacts_;
};

enum class Target { MILL, SPINNER, SMALL_MILL, PHYSIC_SPINNER, SMALL_PHYSIC_SPINNER, MOVING_BRICK };

struct PassCase {
  const char* name;
  Target target;
  float speed;

  // gtest shows the case by this, not as the struct's raw bytes.
  friend void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.name << " (balls at " << c.speed << " u/s)";
  }
};

class BallPassThroughTest : public FieldFixture, public ::testing::WithParamInterface<PassCase> {
 protected:
  BallPassThroughTest() {
    engine::Result<Configs> loaded = Configs::Load(Configs::DefaultSettingsPath());
    EXPECT_TRUE(loaded.Ok()) << loaded.Error().ToString();
    if (loaded.Ok()) configs = *loaded;
    engine.physics.SetGravity({0.0f, -9.81f});
    PlayFieldBuilder::ConfigurePhysics(engine.physics);
    ballTemplate = BallTemplates::Ball(engine.graphics, configs);
  }

  // The obstacle at the origin, its blade (or the brick) lying across the ball's path; returns
  // the half width of what the balls are aimed at.
  engine::GameObject& MakeTarget(Target target, float& halfWidth) {
    if (target == Target::MOVING_BRICK) {
      Brick& brick = MakeBrick(EBrickType::MOVING, 100000, {0.0f, 0.0f});
      // Up and down through the ball's path: the brick meets the balls head on half the time.
      brick.Moving()->SetMovingValue({{0.0f, -0.3f, 0.0f}, {0.0f, 0.3f, 0.0f}}, 5.0f, false, false,
                                     false);
      halfWidth = brick.BoxCollider()->Bounds().width * 0.5f;
      return brick.gameObject();
    }
    const auto type = static_cast<EDynamicType>(static_cast<int>(target) + 1);
    halfWidth = obstacles.BladeLength(type) * 0.5f;
    return obstacles.Make(type).Instantiate(scene, Vec2{0.0f, 0.0f}, 0.0f);
  }

  Configs configs;
  engine::Template ballTemplate;
};

// Balls fired straight up at the obstacle at many points along it and from many distances (so
// they reach it at every phase of a physics step), one ball and one fresh obstacle at a time:
// every ball must touch it, none may come out on the far side without a contact.
TEST_P(BallPassThroughTest, NoBallPassesThroughAnObstacle) {
  const PassCase& c = GetParam();
  constexpr int kBalls = 40;
  int passed = 0;
  std::string first;
  for (int i = 0; i < kBalls; ++i) {
    float halfWidth = 0.0f;
    engine::GameObject& target = MakeTarget(c.target, halfWidth);
    engine.Frame(kStep);  // the obstacle settles: turned by its component, brick on its path
    const float along = -0.9f + 1.8f * static_cast<float>(i) / static_cast<float>(kBalls - 1);
    // Spread over one physics step of travel at the fastest speed tried.
    const float back = 0.8f + 0.6f * static_cast<float>((i * 7) % kBalls) / kBalls;
    const Vec2 start{along * halfWidth, target.transform().Position().y - back};
    engine::GameObject& ballObject = ballTemplate.Instantiate(scene, start, 90.0f);
    engine::Ref<engine::GameObject> ball(ballObject);
    ballObject.GetComponent<Ball>()->SetSpeed(c.speed);
    int contacts = 0;
    ballObject.AddComponent<ContactCounter>(&target, &contacts);
    for (int s = 0; s < 20 && contacts == 0 && ball; ++s)
      engine.Frame(kStep);
    if (contacts == 0) {
      ++passed;
      if (first.empty())
        first = "ball " + std::to_string(i) + " from x " + std::to_string(start.x) + " y " +
                std::to_string(start.y);
    }
    if (ball) scene.Destroy(ball.Get());
    scene.Destroy(&target);
    engine.Frame(kStep);
  }
  EXPECT_EQ(passed, 0) << passed << " of " << kBalls << " balls at " << c.speed
                       << " u/s went through with no contact; first: " << first;
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, BallPassThroughTest,
    ::testing::Values(PassCase{"Mill15", Target::MILL, 15.0f},
                      PassCase{"Mill30", Target::MILL, 30.0f},
                      PassCase{"Spinner15", Target::SPINNER, 15.0f},
                      PassCase{"Spinner30", Target::SPINNER, 30.0f},
                      PassCase{"SmallMill15", Target::SMALL_MILL, 15.0f},
                      PassCase{"SmallMill30", Target::SMALL_MILL, 30.0f},
                      PassCase{"PhysicSpinner15", Target::PHYSIC_SPINNER, 15.0f},
                      PassCase{"PhysicSpinner30", Target::PHYSIC_SPINNER, 30.0f},
                      PassCase{"SmallPhysicSpinner15", Target::SMALL_PHYSIC_SPINNER, 15.0f},
                      PassCase{"SmallPhysicSpinner30", Target::SMALL_PHYSIC_SPINNER, 30.0f},
                      PassCase{"MovingBrick15", Target::MOVING_BRICK, 15.0f},
                      PassCase{"MovingBrick30", Target::MOVING_BRICK, 30.0f}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace salvo::testing
