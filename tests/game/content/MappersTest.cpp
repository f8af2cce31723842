/*
 * Carries bricks and obstacles from scene components into stored level records and from there into
 * views, checking what survives each step. MapToStorage reads the components; MapToView then pairs
 * each record with the template the bricks database holds for its type. Motion values pass only
 * for moving bricks, and a level without obstacles has no obstacle list at all. The tests work on
 * the scene, mapper and database of their fixture, which gtest constructs anew for each test, so a
 * table replaced in one test does not carry over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/BrickMapper.h"
#include "content/LevelBricks.h"
#include "game/content/ContentFixtures.h"

namespace salvo::testing {
namespace {

class MappersTest : public ::testing::Test, public CatalogueFixture {
 protected:
  FakeBrick& MakeBrick(EBrickType type, engine::Vec2 at, int number) {
    engine::GameObject& go = scene.CreateObject("brick");
    go.transform().SetPosition(at);
    FakeBrick& brick = go.AddComponent<FakeBrick>();
    brick.type = type;
    brick.toughness = number;
    // Every test brick carries a motion part; only MOVING ones may pass it on.
    brick.hasMoving = true;
    // These values differ from a record's defaults (no waypoints, speed 5, no frozen axis), so a
    // value that leaks through or gets lost shows up in the comparisons.
    brick.waypoints = {{0, 0, 0}, {1.5f, 0, 0}};
    brick.moveSpeed = 2.0f;
    brick.freezeY = true;
    return brick;
  }
};

TEST_F(MappersTest, RecordsStartWithTheirDefaults) {
  BrickInStorage brick(EBrickType::DEFAULT, {1, 2, 0}, Quat::FromZDegrees(30), 4);
  EXPECT_EQ(brick.moveSpeed, 5.0f);
  EXPECT_FALSE(brick.waypoints);
  EXPECT_FALSE(brick.freezeX || brick.freezeY || brick.freezeZ);
  EXPECT_NEAR(brick.rotation.ZDegrees(), 30.0f, 1e-4f);
  EXPECT_FALSE(LevelBricksInStorage(3, {}).dynamicObjects);  // absent, not empty
  LevelVariantBricksInStorage variant(3, 2, {});
  const LevelBricksInStorage& asLevel = variant;
  EXPECT_EQ(asLevel.levelId, 3);
  // The cast is not checked at run time; it holds because asLevel is bound to a real variant
  // record, whose level part and variant number live in one object.
  EXPECT_EQ(static_cast<const LevelVariantBricksInStorage&>(asLevel).variant, 2);
}

TEST_F(MappersTest, OnlyMovingBricksKeepTheirMotionThroughStorageAndView) {
  FakeBrick& moving = MakeBrick(EBrickType::MOVING, {0.432f, 1.296f}, 7);
  FakeBrick& plain = MakeBrick(EBrickType::EXPLOSION_VERTICAL, {-0.864f, 0}, 12);
  LevelBricksInStorage stored = mapper.MapToStorage(LevelBricks(4, {&moving, &plain}));

  ASSERT_EQ(stored.bricks.size(), 2u);
  const BrickInStorage& m = stored.bricks[0];
  EXPECT_EQ(m.brickType, EBrickType::MOVING);
  EXPECT_EQ(m.position, (Vec3{0.432f, 1.296f, 0}));
  EXPECT_EQ(m.toughness, 7);
  ASSERT_TRUE(m.waypoints);
  EXPECT_EQ(*m.waypoints, moving.waypoints);
  EXPECT_EQ(m.moveSpeed, 2.0f);
  EXPECT_TRUE(m.freezeY);
  // The component had waypoints, speed 2 and a frozen y axis, yet its record shows the defaults,
  // because the type is not MOVING.
  const BrickInStorage& p = stored.bricks[1];
  EXPECT_FALSE(p.waypoints);
  EXPECT_EQ(p.moveSpeed, 5.0f);
  EXPECT_FALSE(p.freezeY);

  LevelBricksView view = mapper.MapToView(stored);
  EXPECT_EQ(view.levelId, 4);
  ASSERT_EQ(view.bricks.size(), 2u);
  // The view refers to the template registered for the type, not to the scene object the record
  // was made from.
  EXPECT_EQ(view.bricks[0].brick, bricksDatabase.GetBrickByType(EBrickType::MOVING));
  EXPECT_EQ(view.bricks[0].brickType, EBrickType::MOVING);
  EXPECT_EQ(view.bricks[0].waypoints, m.waypoints);
  EXPECT_EQ(view.bricks[0].moveSpeed, 2.0f);
  EXPECT_TRUE(view.bricks[0].freezeY);
  EXPECT_EQ(view.bricks[1].brick->Name(), "brick5");
  EXPECT_EQ(view.bricks[1].brickType, EBrickType::EXPLOSION_VERTICAL);
  EXPECT_EQ(view.bricks[1].toughness, 12);
  EXPECT_FALSE(view.bricks[1].waypoints);
  EXPECT_EQ(view.bricks[1].moveSpeed, 5.0f);

  // A stored non-moving record with motion values (a hand-edited file) places without them.
  BrickInStorage odd = p;
  // The record accepts motion values whatever its type, so the type check has to happen again on
  // the way to the view.
  odd.SetMovingValue({{1, 1, 0}}, 9.0f, true, true, true);
  // This overload takes the template from its caller, so no look-up by type is involved and the
  // first table entry will do.
  BrickView oddView = BrickMapper::MapToView(bricksDatabase.BrickTypes()[0].brick, odd);
  EXPECT_FALSE(oddView.waypoints);
  EXPECT_EQ(oddView.moveSpeed, 5.0f);
  EXPECT_FALSE(oddView.freezeX);
}

TEST_F(MappersTest, ObstacleListsAreAbsentUnlessThereAreObstacles) {
  FakeBrick& brick = MakeBrick(EBrickType::DEFAULT, {0, 0}, 1);
  LevelBricksInStorage none = mapper.MapToStorage(LevelBricks(1, {&brick}, {}));
  EXPECT_FALSE(none.dynamicObjects);
  EXPECT_FALSE(mapper.MapToView(none).dynamics);
  EXPECT_FALSE(mapper.MapToView(LevelBricksInStorage(1, {}, {})).dynamics);  // empty stored list

  engine::GameObject& go = scene.CreateObject("spinner");
  go.transform().SetPosition({1, 2});
  go.transform().SetRotation(45);
  FakeObstacle& spinner = go.AddComponent<FakeObstacle>();
  spinner.type = EDynamicType::PHYSIC_SPINNER;
  spinner.speed = 90;
  // The extra argument is the variant number; with it the mapping yields a variant record, which
  // MapToView takes just like a plain level.
  LevelVariantBricksInStorage stored = mapper.MapToStorage(LevelBricks(6, {&brick}, {&spinner}), 3);
  EXPECT_EQ(stored.variant, 3);
  ASSERT_TRUE(stored.dynamicObjects);
  LevelBricksView view = mapper.MapToView(stored);
  ASSERT_TRUE(view.dynamics);
  ASSERT_EQ(view.dynamics->size(), 1u);
  const DynamicView& d = (*view.dynamics)[0];
  EXPECT_EQ(d.dynamicObject->Name(), "obstacle4");
  EXPECT_EQ(d.position, (Vec3{1, 2, 0}));
  EXPECT_NEAR(d.rotation.ZDegrees(), 45.0f, 1e-4f);
  EXPECT_EQ(d.speed, 90.0f);
  // The test sets no direction on the spinner, so this pins what an untouched obstacle ends up
  // with.
  EXPECT_TRUE(d.right);
}

TEST_F(MappersTest, KindsWithoutATemplateAreLeftOutOfTheView) {
  // Both tables are replaced: DEFAULT is the one brick type left with a template, and no obstacle
  // type has one.
  bricksDatabase.SetBrickTypes({{EBrickType::DEFAULT, Named("plain")}});
  bricksDatabase.SetDynamicObjectTypes({});
  LevelBricksInStorage stored(
      2,
      {BrickInStorage(EBrickType::DEFAULT, {}, {}, 1), BrickInStorage(EBrickType::MILL, {}, {}, 2),
       BrickInStorage(EBrickType::DEFAULT, {}, {}, 3)},
      {DynamicInStorage(EDynamicType::MILL, 5, true, {}, {})});
  LevelBricksView view = mapper.MapToView(stored);
  // The MILL record in the middle is dropped and the others keep their order, so toughness 1 is
  // followed by 3.
  ASSERT_EQ(view.bricks.size(), 2u);
  EXPECT_EQ(view.bricks[0].toughness, 1);
  EXPECT_EQ(view.bricks[1].toughness, 3);
  // The stored list had an entry, so the view's list exists and is merely empty once that entry is
  // skipped; it does not turn absent.
  ASSERT_TRUE(view.dynamics);
  EXPECT_TRUE(view.dynamics->empty());
}

TEST_F(MappersTest, DatabaseLookUpsTakeTheFirstMatchAndClearingKeepsTheTables) {
  // Two levels share id 1 and differ in toughness, which tells the look-up below which of them it
  // found.
  bricksDatabase.AddLevel(
      LevelBricksInStorage(1, {BrickInStorage(EBrickType::DEFAULT, {}, {}, 1)}));
  bricksDatabase.AddLevel(
      LevelBricksInStorage(1, {BrickInStorage(EBrickType::DEFAULT, {}, {}, 2)}));
  bricksDatabase.AddLevelVariant(LevelVariantBricksInStorage(5, 1, {}));
  bricksDatabase.AddLevelVariant(LevelVariantBricksInStorage(5, 2, {}));
  EXPECT_EQ(bricksDatabase.GetLevel(1)->bricks[0].toughness, 1);
  // Variants are found by level id and variant number together: (5, 1) and (5, 2) are separate
  // entries, and the unknown pair (5, 3) gives null.
  EXPECT_EQ(bricksDatabase.GetLevelVariant(5, 1)->variant, 1);
  EXPECT_EQ(bricksDatabase.GetLevelVariant(5, 2)->variant, 2);
  EXPECT_EQ(bricksDatabase.GetLevelVariant(5, 3), nullptr);
  EXPECT_EQ(bricksDatabase.GetLevel(2), nullptr);

  bricksDatabase.ClearLevels();
  EXPECT_EQ(bricksDatabase.GetLevel(1), nullptr);
  EXPECT_EQ(bricksDatabase.GetLevelVariant(5, 1), nullptr);
  // Clearing empties levels and variants alike, but the type tables stay, so templates can still
  // be looked up for levels added later.
  ASSERT_NE(bricksDatabase.GetBrickByType(EBrickType::SPINNER), nullptr);
  EXPECT_EQ(bricksDatabase.GetBrickByType(EBrickType::SPINNER)->Name(), "brick3");
  EXPECT_EQ(bricksDatabase.GetDynamicObjectByType(EDynamicType::SMALL_PHYSIC_SPINNER)->Name(),
            "obstacle5");
}

}  // namespace
}  // namespace salvo::testing
