/*
 * Checks how a level number becomes the bricks that are played, and how those records are made
 * from layout templates. Building walks each template's direct children, puts the bricks in a
 * fixed order and stores them by layout id or by layout and variant. Reading goes from level
 * number to layout id to record, steered by remote values that the tests switch between calls on
 * the same controller. The databases, the scene and the controller come from the shared fixture,
 * so a test fills the databases first and then asks the controller.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/GameDatabaseController.h"
#include "engine/scene/Template.h"
#include "game/content/ContentFixtures.h"

namespace salvo::testing {
namespace {

class CatalogueTest : public ::testing::Test, public CatalogueFixture {
 protected:
  // Objects are created as siblings in call order, which the ordering test uses to tell apart
  // bricks at equal positions.
  FakeBrick& BrickAt(engine::Vec2 at, int toughness) {
    engine::GameObject& go = scene.CreateObject("brick");
    go.transform().SetPosition(at);
    FakeBrick& brick = go.AddComponent<FakeBrick>();
    brick.toughness = toughness;
    return brick;
  }

  // Main levels 1..60 and variants, each a single brick whose number tells which record it is.
  void FillMarkedLevels() {
    // The toughness serves as the marker: 1 to 60 for main layouts, 1001 and 1002 for the variants
    // of level 1, and 2000 plus the layout id for variant 1 of layouts 24 to 36.
    auto marked = [](int number) {
      return std::vector<BrickInStorage>{BrickInStorage(EBrickType::DEFAULT, {}, {}, number)};
    };
    for (int id = 1; id <= 60; ++id)
      bricksDatabase.AddLevel(LevelBricksInStorage(id, marked(id)));
    bricksDatabase.AddLevelVariant(LevelVariantBricksInStorage(1, 1, marked(1001)));
    bricksDatabase.AddLevelVariant(LevelVariantBricksInStorage(1, 2, marked(1002)));
    for (int id = 24; id <= 36; ++id)
      if (id != 30)  // layout 30 has no alternative: it falls back to its main layout
        bricksDatabase.AddLevelVariant(LevelVariantBricksInStorage(id, 1, marked(2000 + id)));
  }
};

TEST_F(CatalogueTest, OrderedListGoesByNumberBandThenBottomRowThenRightToLeft) {
  FakeBrick& a = BrickAt({0, 0}, 5);
  FakeBrick& b = BrickAt({1, 0}, 5);
  FakeBrick& c = BrickAt({0, 1}, 12);
  // a and b share band 0 and a row, so the one further right leads; c is in band 1 and comes last.
  EXPECT_EQ(GameDatabaseController::GetOrderedList({&a, &b, &c}),
            (std::vector<const BrickSource*>{&b, &a, &c}));

  // Bands are number / 10 rounded down: 9 and 1 share a band, 10 starts the next; rows go
  // bottom first; equal positions come out in reverse sibling order.
  FakeBrick& top = BrickAt({0, 2}, 9);
  FakeBrick& low = BrickAt({0, -1}, 1);
  FakeBrick& ten = BrickAt({5, -5}, 10);
  FakeBrick& twinA = BrickAt({3, -1}, 2);
  FakeBrick& twinB = BrickAt({3, -1}, 3);
  // The twins and low share the bottom row of band 0, and the twins lead at x 3. ten lies lowest
  // of all but is last, because the band outranks the row.
  EXPECT_EQ(GameDatabaseController::GetOrderedList({&top, &ten, &low, &twinA, &twinB}),
            (std::vector<const BrickSource*>{&twinB, &twinA, &low, &top, &ten}));
}

TEST_F(CatalogueTest, LevelNumberToLayoutId) {
  struct Case {
    bool isNewLevels;
    int level;
    int layout;
  };
  // With the new levels off, layouts 9 to 23 are passed over: levels up to 8 keep their number and
  // later ones gain 15, so 9 gives 24 and 22 gives 37. With them on, level and layout are the
  // same.
  for (const Case& c : std::vector<Case>{{false, 1, 1},
                                         {false, 8, 8},
                                         {false, 9, 24},
                                         {false, 22, 37},
                                         {false, 100, 115},
                                         {true, 1, 1},
                                         {true, 9, 9},
                                         {true, 23, 23},
                                         {true, 100, 100}}) {
    remote.isNewLevels = c.isNewLevels;
    EXPECT_EQ(controller.GetLevelId(c.level), c.layout)
        << "level " << c.level << " new levels " << c.isNewLevels;
  }
}

TEST_F(CatalogueTest, LevelBricksFollowTheThreeRemoteValues) {
  FillMarkedLevels();
  struct Case {
    bool isNewLevels;
    bool isNewLevels10_21;
    int firstVariant;
    int level;
    int record;  // the number that marks the record played
  };
  // The level is first turned into a layout id, and the range rule then covers layouts 24 to 36.
  // Level 21 becomes 36 and plays record 2036, while level 22 becomes 37 and keeps its main
  // layout.
  for (const Case& c : std::vector<Case>{
           {false, false, 0, 1, 1},
           {false, false, 2, 1, 1002},
           {false, false, 1, 1, 1001},
           {false, false, -1, 1, 1},
           {false, false, 5, 1, 1},    // no such variant: the main layout
           {false, true, 2, 1, 1002},  // the first-level rule comes first
           {false, false, 2, 2, 2},    // and is about level 1 only
           {false, false, 0, 9, 24},
           {false, true, 0, 8, 8},
           {false, true, 0, 9, 2024},
           {false, true, 0, 21, 2036},
           {false, true, 0, 15, 30},  // layout 30 has no variant 1
           {false, true, 0, 22, 37},
           {true, false, 0, 9, 9},
           {true, true, 0, 9, 9},
           {true, true, 0, 24, 2024},  // the range rule tests the layout id
           {true, true, 0, 37, 37},
       }) {
    // All three values are set in every round, so no case inherits a setting from the one before.
    // The controller has to read them at each call.
    remote.isNewLevels = c.isNewLevels;
    remote.isNewLevels10_21 = c.isNewLevels10_21;
    remote.firstLevelBricksVariant = c.firstVariant;
    auto view = controller.GetLevelBricks(c.level);
    ASSERT_TRUE(view) << "level " << c.level;
    // Fatal, since the next line reads the first brick.
    ASSERT_EQ(view->bricks.size(), 1u);
    EXPECT_EQ(view->bricks[0].toughness, c.record)
        << "level " << c.level << " new " << c.isNewLevels << " 10-21 " << c.isNewLevels10_21
        << " first variant " << c.firstVariant;
  }
}

TEST_F(CatalogueTest, LevelPastTheLastRecordGivesNoLevel) {
  FillMarkedLevels();
  remote.isNewLevels = true;
  EXPECT_TRUE(controller.GetLevelBricks(60));
  EXPECT_FALSE(controller.GetLevelBricks(61));
  remote.isNewLevels = false;
  EXPECT_TRUE(controller.GetLevelBricks(45));  // layout 60
  // 46 + 15 = 61, one past the last record.
  EXPECT_FALSE(controller.GetLevelBricks(46));
  EXPECT_FALSE(controller.GetLevelBricks(0));
}

TEST_F(CatalogueTest, ContentListsWithAndWithoutTheOptionalBlock) {
  contentDatabase.LevelsConst().resize(40);
  controller.SetupLevelsAssets();
  for (int i = 0; i < 40; ++i)
    EXPECT_EQ(contentDatabase.LevelsConst()[i].Id, i + 1);
  // Fewer templates than the 40 level entries, so the two counts below cannot be mixed up.
  prefabsDatabase.SetLevelPrefabs(std::vector<engine::Template>(30));

  remote.isNewLevels = false;
  const std::vector<LevelConst>& defaults = controller.LevelConsts();
  // Entries 1 to 8 and 24 to 40: 8 + 17 = 25.
  ASSERT_EQ(defaults.size(), 25u);
  EXPECT_EQ(defaults[7].Id, 8);
  EXPECT_EQ(defaults[8].Id, 24);
  EXPECT_EQ(defaults.back().Id, 40);
  EXPECT_EQ(controller.AmountOfLevels(), 25);
  // The same gap applied to 30 templates: 1 to 8 and 24 to 30, so 8 + 7 = 15.
  EXPECT_EQ(controller.AmountOfLevelPrefabs(), 15);
  ASSERT_NE(controller.GetLevelConstById(9), nullptr);
  EXPECT_EQ(controller.GetLevelConstById(9)->Id, 24);
  EXPECT_EQ(controller.GetLevelConstById(26), nullptr);  // layout 41 has no entry
  EXPECT_EQ(&controller.LevelConsts(), &defaults);       // built once, then kept

  remote.isNewLevels = true;
  // Compares addresses: with the new levels on, the database's own list is handed out, not a copy.
  EXPECT_EQ(&controller.LevelConsts(), &contentDatabase.LevelsConst());
  EXPECT_EQ(controller.AmountOfLevels(), 40);
  EXPECT_EQ(controller.AmountOfLevelPrefabs(), 30);
  EXPECT_EQ(controller.GetLevelConstById(9)->Id, 9);
}

TEST_F(CatalogueTest, BuildCapturesDirectChildrenOfEveryLayoutAndVariant) {
  // The function fills the root it is given, so the objects exist only once the template is
  // instantiated.
  engine::Template withObstacles("layout", [](engine::GameObject& root) {
    engine::Scene& s = root.scene();
    auto brick = [&](engine::Vec2 at, int number) -> engine::GameObject& {
      engine::GameObject& go = s.CreateObject("brick", &root.transform());
      go.transform().SetPosition(at);
      go.AddComponent<FakeBrick>().toughness = number;
      return go;
    };
    brick({0, 0}, 5);
    engine::GameObject& rotated = brick({1, 0}, 5);
    // Rotated so that the test can see the brick's rotation reach the record.
    rotated.transform().SetRotation(90.0f);
    // A grandchild brick is not part of the layout; a child with neither part is skipped.
    s.CreateObject("brick", &rotated.transform()).AddComponent<FakeBrick>().toughness = 99;
    s.CreateObject("decoration", &root.transform());
    engine::GameObject& mill = s.CreateObject("mill", &root.transform());
    mill.transform().SetPosition({2, 3});
    FakeObstacle& obstacle = mill.AddComponent<FakeObstacle>();
    obstacle.type = EDynamicType::SMALL_MILL;
    obstacle.speed = 60.0f;
    obstacle.right = false;
  });
  prefabsDatabase.SetLevelPrefabs({withObstacles, LayoutOf({{{0, 1}, 3}})});
  prefabsDatabase.SetLevelPrefabsVariants({{1, 2, LayoutOf({{{4, 4}, 8}})}});
  // A leftover with an id the new build does not produce. If it were not cleared, the count of two
  // below would fail.
  bricksDatabase.AddLevel(LevelBricksInStorage(77, {}));  // from an earlier build

  bricksDatabase.ClearLevels();
  controller.SetupVariantLevels();
  controller.SetupLevels();

  ASSERT_EQ(bricksDatabase.Levels().size(), 2u);
  const LevelBricksInStorage& first = bricksDatabase.Levels()[0];
  EXPECT_EQ(first.levelId, 1);
  ASSERT_EQ(first.bricks.size(), 2u);
  // Both bricks have toughness 5 and lie in one row, so the one at x 1 is stored first although it
  // was created second.
  EXPECT_EQ(first.bricks[0].position, (Vec3{1, 0, 0}));  // right to left
  // Compared with a tolerance, because the angle is recovered from a quaternion.
  EXPECT_NEAR(first.bricks[0].rotation.ZDegrees(), 90.0f, 1e-4f);
  EXPECT_EQ(first.bricks[1].position, (Vec3{0, 0, 0}));
  ASSERT_TRUE(first.dynamicObjects);
  ASSERT_EQ(first.dynamicObjects->size(), 1u);
  EXPECT_EQ((*first.dynamicObjects)[0],
            DynamicInStorage(EDynamicType::SMALL_MILL, 60.0f, false, {2, 3, 0}, Quat()));
  EXPECT_EQ(bricksDatabase.Levels()[1].levelId, 2);
  EXPECT_FALSE(bricksDatabase.Levels()[1].dynamicObjects);  // none: no list at all

  ASSERT_EQ(bricksDatabase.LevelsVariants().size(), 1u);
  // Looked up by layout 1 and variant 2, the pair given with the template above.
  const LevelVariantBricksInStorage* variant = bricksDatabase.GetLevelVariant(1, 2);
  ASSERT_NE(variant, nullptr);
  EXPECT_EQ(variant->bricks[0].toughness, 8);

  // The layouts were only visited: nothing is left in the scene.
  EXPECT_EQ(scene.Roots().size(), 1u);
}

}  // namespace
}  // namespace salvo::testing
