// The aim preview's circle cast, a real ball's flight and the built-in player's predictor must
// see the same first contact for every aim: the same object, at the same ball centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/Configs.h"
#include "engine/physics/Collision2D.h"
#include "engine/scene/Template.h"
#include "flow/ShotPredictor.h"
#include "scenes/BallTemplates.h"
#include "scenes/PlayFieldBuilder.h"
#include "scenes/SceneLimitsBuilder.h"
#include "tests/game/field/FieldFixture.h"

namespace salvo::testing {
namespace {

using engine::Vec2;

// Notes the ball's first solid contact: the other object and the ball's centre there.
class FirstTouch : public engine::Component {
 public:
  explicit FirstTouch(float radius) : radius_(radius) {}
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    if (touched) return;
    touched = true;
    other = &c.gameObject();
    centre = c.contacts[0].point + c.normal * radius_;
  }
  bool touched = false;
  const engine::GameObject* other = nullptr;
  Vec2 centre;

 private:
  float radius_;
};

class FirstContactAgreementTest : public FieldFixture {
 protected:
  FirstContactAgreementTest() {
    engine::Result<Configs> loaded = Configs::Load(Configs::DefaultSettingsPath());
    EXPECT_TRUE(loaded.Ok()) << loaded.Error().ToString();
    if (loaded.Ok()) configs = *loaded;
    PlayFieldBuilder::ConfigurePhysics(engine.physics);
    ballTemplate = BallTemplates::Ball(engine.graphics, configs);
    SceneLimitsBuilder::Build(scene, kField);
    // Rows and lone bricks, so aims meet faces, corners and the gaps between bricks.
    const std::vector<Vec2> cells = {{-4, 3}, {-3, 3}, {-2, 3},  {2, 4}, {3, 4}, {0, 1},
                                     {-1, 6}, {4, 0},  {-4, -1}, {1, 6}, {2, 6}};
    for (Vec2 cell : cells) {
      Brick& brick = MakeBrick(EBrickType::DEFAULT, 1000, cell * kBlock);
      bricks_.push_back(&brick.gameObject());
      engine::Rect bounds = brick.BoxCollider()->Bounds();
      ShotField::Block block;
      block.centre = bounds.Center();
      block.half = {bounds.width * 0.5f, bounds.height * 0.5f};
      block.number = 1000;
      field.bricks.push_back(block);
    }
    field.wallX = kField.WallInnerX();
    field.topY = kField.TopInnerY();
    field.ballRadius = configs.BallRadius();
    field.ballSpeed = configs.BallSpeed();
    field.balls = 1;
    engine.Frame(kStep);
  }

  Configs configs;
  engine::Template ballTemplate;
  ShotField field;
  std::vector<const engine::GameObject*> bricks_;
};

TEST_F(FirstContactAgreementTest, PreviewFlightAndPredictorMeetTheSameFirstContact) {
  const Vec2 muzzle{0.3f, -3.6f};
  const float radius = configs.BallRadius();
  const auto mask = static_cast<std::uint32_t>(configs.TrajectoryMask());
  int aims = 0;
  for (float degrees = 17.0f; degrees <= 163.0f; degrees += 2.9f, ++aims) {
    SCOPED_TRACE("aim " + std::to_string(degrees) + " degrees");
    const Vec2 dir = Vec2{1.0f, 0.0f}.Rotated(degrees);

    engine::RaycastHit2D preview = engine.physics.CircleCast(muzzle, radius, dir, 12.0f, mask);
    ASSERT_TRUE(preview);
    const Vec2 previewCentre = preview.point + preview.normal * radius;

    ShotOutcome predicted = PredictShot(field, muzzle, degrees, 2.0f);
    ASSERT_TRUE(predicted.touched);

    engine::GameObject& ball = ballTemplate.Instantiate(scene, muzzle, degrees);
    engine::Ref<engine::GameObject> alive(ball);
    auto& touch = ball.AddComponent<FirstTouch>(radius);
    for (int s = 0; s < 200 && !touch.touched; ++s)
      engine.Frame(kStep);
    ASSERT_TRUE(touch.touched);

    // The same object by all three; where the aim meets two at once (the seam between two
    // bricks) either may come first, but each must touch the ball there.
    auto touches = [&](const engine::GameObject* object) {
      if (object == touch.other) return true;
      const auto* box = object->GetComponent<engine::BoxCollider2D>();
      if (!box) return false;
      engine::Rect r = box->Bounds();
      Vec2 nearest{std::clamp(touch.centre.x, r.x, r.XMax()),
                   std::clamp(touch.centre.y, r.y, r.YMax())};
      return Vec2::Distance(nearest, touch.centre) < radius + 1e-3f;
    };
    EXPECT_TRUE(touches(&preview.collider->gameObject()))
        << preview.collider->gameObject().Name() << " against " << touch.other->Name();
    if (predicted.firstBrick >= 0)
      EXPECT_TRUE(touches(bricks_[static_cast<size_t>(predicted.firstBrick)]));
    else
      EXPECT_TRUE(touch.other->Name().find("Wall") != std::string::npos ||
                  touch.other->Name() == "Top")
          << touch.other->Name();
    // At the same place, within the hair the bounce leaves between ball and face.
    EXPECT_LT(Vec2::Distance(previewCentre, touch.centre), 1e-3f);
    EXPECT_LT(Vec2::Distance(predicted.firstTouch, touch.centre), 1e-3f);
    if (alive) scene.Destroy(alive.Get());
    engine.Frame(kStep);
  }
  EXPECT_GT(aims, 40);
}

}  // namespace
}  // namespace salvo::testing
