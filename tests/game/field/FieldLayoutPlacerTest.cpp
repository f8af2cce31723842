/*
 * Sends a small level on a round trip: two bricks and an obstacle are placed through
 * FieldLayoutPlacer into a template, instantiated, found again by GameDatabaseController and
 * mapped to storage records. A compared value that is lost or altered at any stage shows as a
 * mismatch with the layout.
 */
#include <gtest/gtest.h>

#include "content/BrickMapper.h"
#include "content/DynamicMapper.h"
#include "content/GameDatabaseController.h"
#include "content/LevelLayoutTemplate.h"
#include "engine/scene/Template.h"
#include "scenes/FieldLayoutPlacer.h"
#include "tests/game/field/FieldFixture.h"

namespace salvo::testing {
namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class FieldLayoutPlacerTest : public FieldFixture {};

TEST_F(FieldLayoutPlacerTest, TheCaptureReadsBackWhatTheLayoutPlaced) {
  LevelLayout layout;
  LayoutBrick moving;
  moving.kind = EBrickType::MOVING;
  moving.position = {0.432f, 0.864f, 0.0f};
  moving.number = 12;
  moving.path = {{-1.0f, 0.5f, 0.0f}, {1.0f, 0.5f, 0.0f}};
  moving.speed = 1.5f;
  moving.freezeY = true;
  LayoutBrick row;
  row.kind = EBrickType::EXPLOSION_HORIZONTAL;
  row.position = {-0.432f, 0.0f, 0.0f};
  row.rotation = 45.0f;
  row.number = 3;
  layout.bricks = {moving, row};
  LayoutObstacle mill;
  mill.kind = EDynamicType::SMALL_MILL;
  mill.position = {0.216f, -0.432f, 0.0f};
  mill.speed = 60.0f;
  mill.right = false;
  layout.obstacles = {mill};

  FieldLayoutPlacer placer(bricks, obstacles);
  engine::Template level = LevelLayoutTemplate::Make("level", layout, placer);
  engine::GameObject& root = level.Instantiate(scene);

  auto captured = GameDatabaseController::GetPrefabsBricks(root);
  // The checks below go by index, so the capture must also keep the layout's order: the moving
  // brick first, then the row brick.
  ASSERT_EQ(captured.size(), 2u);
  BrickInStorage first = BrickMapper::MapToStorage(*captured[0]);
  EXPECT_EQ(first.brickType, EBrickType::MOVING);
  EXPECT_EQ(first.toughness, 12);
  EXPECT_NEAR(first.position.x, 0.432f, 1e-5f);
  ASSERT_TRUE(first.waypoints);
  // The path is kept as authored; the spawner prepares it when the level is played.
  EXPECT_EQ(*first.waypoints, moving.path);
  EXPECT_FLOAT_EQ(first.moveSpeed, 1.5f);
  EXPECT_TRUE(first.freezeY);
  BrickInStorage second = BrickMapper::MapToStorage(*captured[1]);
  EXPECT_EQ(second.brickType, EBrickType::EXPLOSION_HORIZONTAL);
  EXPECT_NEAR(second.rotation.ZDegrees(), 45.0f, 1e-3f);
  // A brick laid out without a path must come back with no waypoints at all, which is not the same
  // as an empty list.
  EXPECT_FALSE(second.waypoints);

  auto capturedObstacles = GameDatabaseController::GetPrefabsDynamicObjects(root);
  ASSERT_EQ(capturedObstacles.size(), 1u);
  DynamicInStorage obstacle = DynamicMapper::MapToStorage(*capturedObstacles[0]);
  EXPECT_EQ(obstacle.dynamicType, EDynamicType::SMALL_MILL);
  EXPECT_FLOAT_EQ(obstacle.speed, 60.0f);
  EXPECT_FALSE(obstacle.right);
}

}  // namespace
}  // namespace salvo::testing
