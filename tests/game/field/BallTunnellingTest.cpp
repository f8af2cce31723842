// Thousands of seeded shots of the game's balls through a busy field (bricks in rows with
// narrow gaps and corners, moving bricks, mills, spinners, hinged spinners, walls, the bottom
// line): after every step no ball is inside a shape or out of the field, every bounce comes
// with its contact, and every ball contact with a brick reaches the brick once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "content/Configs.h"
#include "engine/physics/Collision2D.h"
#include "engine/scene/Template.h"
#include "field/Moving.h"
#include "scenes/BallTemplates.h"
#include "scenes/FieldStyle.h"
#include "scenes/PlayFieldBuilder.h"
#include "scenes/SceneLimitsBuilder.h"
#include "tests/game/field/FieldFixture.h"

namespace salvo::testing {
namespace {

using engine::Vec2;

// The ball's side of its contacts: since the test last looked, and with bricks in all.
class ContactTally : public engine::Component {
 public:
  explicit ContactTally(int* brickContacts) : brickContacts_(brickContacts) {}
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    ++contacts;
    if (c.gameObject().GetComponent<Brick>()) ++*brickContacts_;
  }
  int contacts = 0;
  Vec2 lastVelocity;
  bool seen = false;

 private:
  int* brickContacts_;
};

struct Wave {
  float speed;
  float changeTo;  // the speed set mid-flight (0: none)
  float seconds;
};

class BallTunnellingTest : public FieldFixture {
 protected:
  BallTunnellingTest() {
    engine::Result<Configs> loaded = Configs::Load(Configs::DefaultSettingsPath());
    EXPECT_TRUE(loaded.Ok()) << loaded.Error().ToString();
    if (loaded.Ok()) configs = *loaded;
    engine.physics.SetGravity({0.0f, -9.81f});
    PlayFieldBuilder::ConfigurePhysics(engine.physics);
    ballTemplate = BallTemplates::Ball(engine.graphics, configs);
    SceneLimitsBuilder::Build(scene, kField);

    engine::GameObject& line = scene.CreateObject("SceneEnd");
    line.SetTag(Ball::SCENE_END_TAG);
    line.SetLayer(PhysicsLayers::BOTTOM);
    // As the play field has it: its top face on the bottom line, a cell deep.
    line.transform().SetPosition({0.0f, kField.SceneEndY() - 0.5f});
    auto& box = line.AddComponent<engine::BoxCollider2D>();
    box.SetSize({2.0f * kField.WallInnerX(), 1.0f});
    box.SetIsTrigger(true);
    cannon = &scene.CreateObject("Cannon").transform();
    cannon->SetPosition({0.0f, kField.SceneEndY() + 0.3f});

    // Rows with one-cell gaps and a staggered row: faces, corners and passages narrower than
    // a ball. Bricks at the size the spawner leaves them, obstacles clear of them, as in a
    // level (a turning blade through a brick would leave a ball no room).
    for (int row = 0; row < 3; ++row)
      for (int column = -5; column <= 5; ++column) {
        if ((column + row) % 3 == 0) continue;
        float x = (static_cast<float>(column) + (row == 1 ? 0.5f : 0.0f)) * kBlock;
        bricks_.push_back(
            &Rested(MakeBrick(EBrickType::DEFAULT, kTough, {x, (5.0f + row) * kBlock})));
      }
    // Moving bricks across and along the balls' paths, on paths that never meet (two bricks
    // closing on a ball would leave it no room either).
    Brick& across = Rested(MakeBrick(EBrickType::MOVING, kTough, {-1.5f, 0.5f}));
    across.Moving()->SetMovingValue({{-2.0f, 0.5f, 0.0f}, {1.2f, 0.5f, 0.0f}}, 4.0f, false, true,
                                    false);
    Brick& along = Rested(MakeBrick(EBrickType::MOVING, kTough, {1.95f, 0.3f}));
    along.Moving()->SetMovingValue({{1.95f, -0.3f, 0.0f}, {1.95f, 1.6f, 0.0f}}, 6.0f, true, false,
                                   false);
    bricks_.push_back(&across);
    bricks_.push_back(&along);
    // Every kind of obstacle.
    const struct {
      EDynamicType type;
      Vec2 at;
    } placed[] = {{EDynamicType::MILL, {-1.4f, -0.6f}},
                  {EDynamicType::SPINNER, {1.2f, -1.3f}},
                  {EDynamicType::SMALL_MILL, {-0.2f, 1.4f}},
                  {EDynamicType::PHYSIC_SPINNER, {-0.2f, -2.0f}},
                  {EDynamicType::SMALL_PHYSIC_SPINNER, {-1.75f, 1.35f}}};
    for (const auto& o : placed)
      obstacles.Make(o.type).Instantiate(scene, o.at, 0.0f);
    engine.Frame(kStep);
  }

  static Brick& Rested(Brick& brick) {
    brick.transform().SetLocalScale({FieldStyle::kBrickRestScale, FieldStyle::kBrickRestScale});
    return brick;
  }

  int Toughness() const {
    int sum = 0;
    for (const Brick* b : bricks_)
      sum += b->Toughness;
    return sum;
  }

  static constexpr int kTough = 1000000;
  Configs configs;
  engine::Template ballTemplate;
  engine::Transform* cannon = nullptr;
  std::vector<Brick*> bricks_;
};

TEST_F(BallTunnellingTest, NoBallEndsAStepInsideAShapeOrOutOfTheFieldAndEveryTouchCounts) {
  constexpr int kBallsPerWave = 100;
  const std::vector<Wave> waves = {
      {15.0f, 0.0f, 1.0f},
      {30.0f, 0.0f, 1.0f},
      {50.0f, 0.0f, 1.0f},
      {15.0f, 50.0f, 1.0f},
      {50.0f, 15.0f, 1.0f},
      {30.0f, 50.0f, 1.0f},
      {15.0f, 0.0f, 1.0f},
      {30.0f, 0.0f, 1.0f},
      {50.0f, 0.0f, 1.0f},
      {50.0f, 30.0f, 1.0f},
      {30.0f, 15.0f, 1.0f},
      {15.0f, 30.0f, 1.0f},
      {15.0f, 0.0f, 1.0f},
      {30.0f, 0.0f, 1.0f},
      {50.0f, 0.0f, 1.0f},
      {30.0f, 0.0f, 1.0f},
      {15.0f, 0.0f, 1.0f},
      {50.0f, 0.0f, 1.0f},
      {30.0f, 0.0f, 1.0f},
      {50.0f, 15.0f, 1.0f},
      // Long enough for the pull after a long flight, then the slide of the balls left.
      {15.0f, 0.0f, 9.0f}};
  const float radius = configs.BallRadius();
  const std::uint32_t mask = engine.physics.GetLayerCollisionMask(PhysicsLayers::BALL);
  const float wallX = kField.WallInnerX() - radius + 1e-3f;
  const float topY = kField.TopInnerY() - radius + 1e-3f;
  // A step may carry a ball into the bottom line's trigger before it is lifted onto it.
  const float bottomY = kField.SceneEndY() - 1.1f;
  std::mt19937 rng(2024);
  std::uniform_real_distribution<float> x(-2.0f, 2.0f), angle(15.0f, 165.0f);

  int shots = 0, inside = 0, outside = 0, silentBounces = 0, steps = 0;
  std::string firstInside, firstOutside, firstSilent;
  auto fault = [](std::string& first, const std::string& what) {
    if (first.empty()) first = what;
  };
  const int toughnessBefore = Toughness();
  int ballBrickContacts = 0;
  for (const Wave& wave : waves) {
    std::vector<engine::Ref<engine::GameObject>> balls;
    for (int i = 0; i < kBallsPerWave; ++i, ++shots) {
      Vec2 at{x(rng), kField.SceneEndY() + 0.25f};
      engine::GameObject& object = ballTemplate.Instantiate(scene, at, angle(rng));
      Ball* ball = object.GetComponent<Ball>();
      ball->SetSpeed(wave.speed);
      ball->SetCannon(cannon);
      object.AddComponent<ContactTally>(&ballBrickContacts);
      balls.emplace_back(object);
    }
    const int frames = static_cast<int>(wave.seconds / kStep + 0.5f);
    for (int f = 0; f < frames; ++f) {
      if (wave.changeTo > 0.0f && f == frames / 3)
        for (auto& b : balls)
          if (b) b->GetComponent<Ball>()->SetSpeed(wave.changeTo);
      engine.Frame(kStep);
      ++steps;
      for (auto& b : balls) {
        if (!b) continue;
        Ball& ball = *b->GetComponent<Ball>();
        auto& tally = *b->GetComponent<ContactTally>();
        const Vec2 p = b->transform().Position();
        const Vec2 v = ball.Rigidbody()->Velocity();
        const std::string where = " at step " + std::to_string(steps) + " (" + std::to_string(p.x) +
                                  ", " + std::to_string(p.y) + ")";
        if (engine::Collider2D* c = engine.physics.OverlapCircle(p, radius, mask)) {
          ++inside;
          {
            engine::Rect r = c->Bounds();
            fault(firstInside, "inside " + c->gameObject().Name() + " [" + std::to_string(r.x) +
                                   " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
                                   std::to_string(r.height) + "]" + where);
          }
        }
        if (std::fabs(p.x) > wallX || p.y > topY || p.y < bottomY) {
          ++outside;
          fault(firstOutside, "outside" + where);
        }
        // A flying ball turns only by bouncing (the pull bends it far less than a degree).
        if (tally.seen && ball.CanMove() && tally.contacts == 0 &&
            std::fabs(engine::Vec2::SignedAngle(tally.lastVelocity, v)) > 1.0f) {
          ++silentBounces;
          fault(firstSilent, "turned without a contact" + where);
        }
        tally.contacts = 0;
        tally.lastVelocity = v;
        tally.seen = ball.CanMove();
      }
    }
    for (auto& b : balls)
      if (b) scene.Destroy(b.Get());
    engine.Frame(kStep);
  }

  EXPECT_GE(shots, 2000);
  EXPECT_EQ(inside, 0) << firstInside;
  EXPECT_EQ(outside, 0) << firstOutside;
  EXPECT_EQ(silentBounces, 0) << firstSilent;
  // Each contact the balls heard, the bricks heard once.
  EXPECT_GT(ballBrickContacts, 1000);
  EXPECT_EQ(toughnessBefore - Toughness(), ballBrickContacts);
}

}  // namespace
}  // namespace salvo::testing
