/*
 * Tests how the field's movable objects rise and sink, how the warning zones are sized and
 * switched, and how the side limits go in and out of the physics world. The movement tests
 * register two objects with one controller, run frames past the tween and then read heights, the
 * step counter and a completion count. The zone tests start from a single collider, go on to the
 * built pair, and finally let the mover lift a panel so that its zones reach a brick. Tweens and
 * triggers advance with engine frames, so a position or contact is read after the frames that
 * produce it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "field/MoveObjectsController.h"
#include "field/SceneLimitsView.h"
#include "field/WarningZoneController.h"
#include "field/WarningZoneView.h"
#include "scenes/SceneLimitsBuilder.h"
#include "scenes/WarningZoneBuilder.h"
#include "tests/game/field/FieldFixture.h"

namespace salvo::testing {
namespace {

using engine::Vec2;

// Fixture with two objects that reach the mover by different routes: the panel in the initial
// list, the touch zone through AddObject once a frame has run. Start positions must be set before
// each registration, because ResetPositions is expected to bring back -4.0 and -4.5.
class MoveObjectsTest : public FieldFixture {
 protected:
  MoveObjectsTest() {
    panel.transform().SetPosition({0.0f, -4.0f});
    touchZone.transform().SetPosition({0.0f, -4.5f});
    mover.SetMovableObjects({&panel.transform()});
    engine.Frame(kStep);  // Start records the panel's place
    mover.AddObject(touchZone.transform());
  }
  float Y(engine::GameObject& o) { return o.transform().Position().y; }

  engine::GameObject& panel = scene.CreateObject("BottomPanel");
  engine::GameObject& touchZone = scene.CreateObject("TouchZone");
  MoveObjectsController& mover =
      scene.CreateObject("MoveObjects").AddComponent<MoveObjectsController>();
  int completions = 0;
  // Passed as the completion callback. It counts per object, so with both objects alive a move
  // adds two.
  std::function<void()> count = [this] { ++completions; };
};

TEST_F(MoveObjectsTest, RisesAndSinksByMoveStepsAndCountsThem) {
  // The step comes to 0.216, so three moves up give 0.648.
  const float step = 0.432f * 50.0f / 100.0f;  // block 0.432, 50 percent
  for (int shot = 0; shot < 3; ++shot) {
    mover.MoveUpGameObjects(step, count);
    // Slightly longer than the 0.3 s tween, so a move has finished before the next one starts from
    // its end position.
    Run(0.32);
  }
  EXPECT_EQ(mover.MoveDownTimes(), 3);
  EXPECT_NEAR(Y(panel), -4.0f + 0.648f, 1e-4f);
  EXPECT_NEAR(Y(touchZone), -4.5f + 0.648f, 1e-4f);
  EXPECT_EQ(completions, 6);  // once per object and move

  // The second argument is a number of steps: the counter goes from 3 to 2 and the height from
  // 0.648 to 0.648 - 0.216 = 0.432.
  mover.MoveDownGameObjects(step, 1, count);
  Run(0.32);
  EXPECT_EQ(mover.MoveDownTimes(), 2);
  EXPECT_NEAR(Y(panel), -4.0f + 0.432f, 1e-4f);

  // A continue may take it further down than it started; nothing limits it.
  mover.MoveDownGameObjects(step, 4, count);
  // Four steps from 2 give -2, and 0.432 - 4 * 0.216 = -0.432, below the starting height.
  Run(0.32);
  EXPECT_EQ(mover.MoveDownTimes(), -2);
  EXPECT_NEAR(Y(panel), -4.0f - 0.432f, 1e-4f);

  mover.ResetPositions();
  EXPECT_EQ(mover.MoveDownTimes(), 0);
  EXPECT_FLOAT_EQ(Y(panel), -4.0f);
  EXPECT_FLOAT_EQ(Y(touchZone), -4.5f);
}

TEST_F(MoveObjectsTest, EachObjectsTweenCompletesAfterThreeTenths) {
  mover.MoveUpGameObjects(0.2f, count);
  // 0.26 s is still inside the tween and the further 0.06 s takes it to 0.32 s, so the two checks
  // enclose the 0.3 s end.
  Run(0.26);
  EXPECT_EQ(completions, 0);
  EXPECT_GT(Y(panel), -4.0f);
  Run(0.06);
  EXPECT_EQ(completions, 2);
}

TEST_F(MoveObjectsTest, ResetDuringAMoveLeavesTheObjectsAtTheirStart) {
  mover.MoveUpGameObjects(0.5f, count);
  Run(0.1);
  mover.ResetPositions();
  // Runs to 0.5 s in total, past the point where the tween would have ended. A tween that outlived
  // the reset would move the panel again and raise the count.
  Run(0.4);
  EXPECT_FLOAT_EQ(Y(panel), -4.0f);
  EXPECT_EQ(completions, 0);
}

TEST_F(MoveObjectsTest, AGoneObjectIsSkipped) {
  scene.Destroy(&touchZone);
  // Lets the destruction take effect while the mover still has the object on its list. The move
  // then completes once instead of twice.
  engine.Frame(kStep);
  mover.MoveUpGameObjects(0.2f, count);
  Run(0.32);
  EXPECT_EQ(completions, 1);
  mover.ResetPositions();
  EXPECT_FLOAT_EQ(Y(panel), -4.0f);
}

class WarningZoneTest : public FieldFixture {
 protected:
  std::vector<bool> distanceStates;  // heard until the scene is torn down
};

TEST_F(WarningZoneTest, SizeGrowsFromTheFirstHeightAndNeverAccumulates) {
  engine::GameObject& zone = MakeZone("warningBlock", {0, 0}, {4.0f, 1.0f});
  auto& view = zone.AddComponent<WarningZoneView>();
  auto* box = zone.GetComponent<engine::BoxCollider2D>();
  view.SetBoxCollider2D(box);
  view.SetSize(0.5f);
  EXPECT_FLOAT_EQ(box->Size().y, 0.5f);
  EXPECT_FLOAT_EQ(box->Size().x, 4.0f);
  // The offset is half the change from the original height of 1: (0.5 - 1) / 2 = -0.25, which
  // holds the lower edge at -0.5.
  EXPECT_FLOAT_EQ(box->Offset().y, -0.25f);
  // The factor applies to the original height, not to the 0.5 left by the previous call: the
  // result is 2.0 where accumulating would give 1.0. The offset follows as (2 - 1) / 2 = 0.5.
  view.SetSize(2.0f);
  EXPECT_FLOAT_EQ(box->Size().y, 2.0f);
  EXPECT_FLOAT_EQ(box->Offset().y, 0.5f);
  // Bottom edge stays on the loss line.
  engine.Frame(kStep);
  EXPECT_NEAR(box->Bounds().y, -0.5f, 1e-4f);
}

TEST_F(WarningZoneTest, BuiltZonesSitOnTheLossLineAndSwitchTogether) {
  const float lossLine = kField.SceneEndY();
  WarningZoneController& zones = WarningZoneBuilder::Build(scene, nullptr, lossLine, kBlock);
  WarningZoneView& warning = *zones.WarningZone();
  WarningZoneView& distance = *zones.WarningDistanceZone();
  EXPECT_EQ(warning.gameObject().Tag(), "warningBlock");
  EXPECT_EQ(distance.gameObject().Tag(), "distanceZone");
  EXPECT_TRUE(warning.BoxCollider()->IsTrigger());

  // The factor scales the built heights, so both zones shrink to half their cell count while their
  // lower edges stay on the loss line.
  zones.SetWarningZones(0.5f);  // P = 50
  engine.Frame(kStep);
  EXPECT_NEAR(warning.BoxCollider()->Bounds().height,
              WarningZoneBuilder::WARNING_CELLS * kBlock * 0.5f, 1e-4f);
  EXPECT_NEAR(distance.BoxCollider()->Bounds().height,
              WarningZoneBuilder::DISTANCE_CELLS * kBlock * 0.5f, 1e-4f);
  EXPECT_NEAR(warning.BoxCollider()->Bounds().y, lossLine, 1e-4f);
  EXPECT_NEAR(distance.BoxCollider()->Bounds().y, lossLine, 1e-4f);

  zones.DisableWarningZones();
  EXPECT_FALSE(warning.gameObject().ActiveSelf());
  EXPECT_FALSE(distance.gameObject().ActiveSelf());
  zones.ActiveWarningZones();
  EXPECT_TRUE(warning.gameObject().ActiveSelf());
  EXPECT_TRUE(distance.gameObject().ActiveSelf());
}

TEST_F(WarningZoneTest, ABrickReachedByTheRisingZonesPulsesAndReportsItsDistance) {
  const float lossLine = kField.SceneEndY();
  engine::GameObject& panel = scene.CreateObject("BottomPanel");
  // The panel is handed over as the zones' parent, so lifting the panel lifts them too.
  WarningZoneController& zones =
      WarningZoneBuilder::Build(scene, &panel.transform(), lossLine, kBlock);
  zones.SetWarningZones(1.0f);
  MoveObjectsController& mover =
      scene.CreateObject("MoveObjects").AddComponent<MoveObjectsController>();
  mover.SetMovableObjects({&panel.transform()});
  // A brick two cells above the loss line: inside the warning zone, above the distance zone.
  Brick& brick = MakeBrick(EBrickType::DEFAULT, 3, {0.0f, lossLine + 2.0f * kBlock});
  brick.OnChangeWarningDistanceState.Add(engine::HandlerId::Key(this),
                                         [&](bool state) { distanceStates.push_back(state); });
  engine.Frame(kStep);
  EXPECT_TRUE(brick.IsWarningFramePlaying());
  EXPECT_TRUE(distanceStates.empty());

  zones.DisableWarningZones();
  // The zones come back from the completion callback, that is, once the panel has arrived. After
  // rising one cell the distance zone reaches the brick.
  mover.MoveUpGameObjects(kBlock, [&] { zones.ActiveWarningZones(); });
  engine.Frame(kStep);
  EXPECT_FALSE(brick.IsWarningFramePlaying());  // zones off while the panel moves
  Run(0.35);
  EXPECT_TRUE(brick.IsWarningFramePlaying());
  // Exactly one report is expected: switching the zones off and on must not add a false or a
  // second true.
  EXPECT_EQ(distanceStates, (std::vector<bool>{true}));
}

TEST(SceneLimitsTest, SwitchesTheWallsAsOne) {
  engine::Engine engine;
  engine::Scene& scene = engine.CreateScene("field");
  SceneLimitsView& limits = SceneLimitsBuilder::Build(scene, FieldGeometry(Configs().BlockSize()));
  ASSERT_NE(limits.SceneLimits(), nullptr);
  std::vector<engine::BoxCollider2D*> walls;
  limits.SceneLimits()->GetComponentsInChildren(walls);
  ASSERT_EQ(walls.size(), 3u);
  for (auto* wall : walls)
    EXPECT_TRUE(wall->InWorld());
  limits.SetActive(false);
  for (auto* wall : walls)
    EXPECT_FALSE(wall->InWorld());
  limits.SetActive(true);
  for (auto* wall : walls)
    EXPECT_TRUE(wall->InWorld());
  // The inner faces are the field's.
  engine.Frame(0.02f);
  // Bounds().x is a box's left edge, so a wall counts here if it lies wholly right of the centre,
  // and that edge is its inner face. With no such wall the value stays at 1e9 and the comparison
  // fails.
  float innerRight = 1e9f;
  for (auto* wall : walls)
    if (wall->Bounds().x > 0.0f) innerRight = std::min(innerRight, wall->Bounds().x);
  EXPECT_NEAR(innerRight, FieldGeometry(Configs().BlockSize()).WallInnerX(), 1e-4f);
}

}  // namespace
}  // namespace salvo::testing
