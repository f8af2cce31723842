#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "content/LevelGeneratorManager.h"
#include "engine/scene/Template.h"
#include "game/content/ContentFixtures.h"
#include "model/FieldGeometry.h"

namespace salvo::testing {
namespace {

constexpr float CELL = 0.432f;
constexpr int FIELD_NUMBER = 7;

// Every cell of the first `rows` rows of the columns from `firstColumn` to `lastColumn`.
engine::Template FieldOf(int rows, int firstColumn = 0,
                         int lastColumn = FieldGeometry::COLUMNS - 1) {
  std::vector<Piece> pieces;
  FieldGeometry grid(CELL);
  for (int row = 0; row < rows; ++row)
    for (int column = firstColumn; column <= lastColumn; ++column)
      pieces.push_back(
          {grid.CellCentre(static_cast<float>(column), static_cast<float>(row)), FIELD_NUMBER});
  return LayoutOf(std::move(pieces));
}

engine::Template FullField() {
  return FieldOf(FieldGeometry::MAX_ROWS);
}

// True for two bricks in the same row exactly one cell apart. The tolerance absorbs float rounding
// in the computed cell centres.
bool SideBySide(const BrickInStorage& a, const BrickInStorage& b) {
  return std::fabs(a.position.y - b.position.y) < 1e-4f &&
         std::fabs(std::fabs(a.position.x - b.position.x) - CELL) < 1e-4f;
}

bool Near(const BrickInStorage& a, const BrickInStorage& b) {
  return LevelGeneratorManager::GetNearParentType(a.position, b.position, CELL, 1) !=
         ENearParent::NONE;
}

// A field cell that the first `count` bricks of `level` leave open: not taken, not beside one
// of them, and next to `from`.
bool HasFreeCell(const std::vector<BrickInStorage>& field, const std::vector<BrickInStorage>& level,
                 size_t count, const BrickInStorage& from) {
  for (const BrickInStorage& cell : field) {
    bool open = Near(from, cell);
    for (size_t p = 0; p < count && open; ++p)
      open = !(level[p].position == cell.position) && !SideBySide(level[p], cell);
    if (open) return true;
  }
  return false;
}

// The brick the chain went on from when it placed brick `p`: the latest brick before it that
// still had a free cell beside it.
const BrickInStorage* ParentOf(const std::vector<BrickInStorage>& field,
                               const std::vector<BrickInStorage>& level, size_t p) {
  for (size_t q = p; q-- > 0;)
    if (HasFreeCell(field, level, p, level[q])) return &level[q];
  return nullptr;
}

class GeneratorTest : public ::testing::Test, public CatalogueFixture {
 protected:
  GeneratorTest() {
    prefabsDatabase.SetRandomLevelFieldPrefab(FullField());
    generator.Setup(CELL, &controller, &mapper);
    generator.SetSeed(1234);
  }

  // Adds one-brick levels with ids 1 to count, standing in for hand-made ones that generated
  // levels must follow.
  void AddHandMade(int count) {
    for (int id = 1; id <= count; ++id)
      bricksDatabase.AddLevel(
          LevelBricksInStorage(id, {BrickInStorage(EBrickType::DEFAULT, {}, {}, 1)}));
  }

  // Created from host, which belongs to the CatalogueFixture base and so exists before this
  // member; the constructor body can then call Setup on it.
  LevelGeneratorManager& generator = host.AddComponent<LevelGeneratorManager>();
};

TEST_F(GeneratorTest, FieldCandidatesRunFromTheTopRowRightToLeft) {
  std::vector<BrickInStorage> field = generator.GetBricks();
  ASSERT_EQ(field.size(), 176u);
  FieldGeometry grid(CELL);
  EXPECT_EQ(field.front().position, Vec3::FromXY(grid.CellCentre(10, 0)));
  EXPECT_EQ(field[1].position, Vec3::FromXY(grid.CellCentre(9, 0)));
  EXPECT_EQ(field[11].position, Vec3::FromXY(grid.CellCentre(10, 1)));
  EXPECT_EQ(field.back().position, Vec3::FromXY(grid.CellCentre(0, 15)));
  EXPECT_EQ(scene.Roots().size(), 1u);  // the field was only visited
}

TEST_F(GeneratorTest, GeneratedLevelsFollowTheHandMadeOnesWithoutObstacles) {
  AddHandMade(40);
  generator.SetupLevels(0);
  generator.SetupLevels(-5);
  EXPECT_EQ(bricksDatabase.Levels().size(), 40u);

  generator.SetupLevels(335);
  ASSERT_EQ(bricksDatabase.Levels().size(), 375u);
  const std::vector<BrickInStorage> field = generator.GetBricks();
  for (int i = 40; i < 375; ++i) {
    const LevelBricksInStorage& level = bricksDatabase.Levels()[static_cast<size_t>(i)];
    ASSERT_EQ(level.levelId, i + 1);
    EXPECT_FALSE(level.dynamicObjects);
    EXPECT_GE(level.bricks.size(), 1u);
    EXPECT_LE(level.bricks.size(), 79u);
    for (size_t a = 0; a < level.bricks.size(); ++a) {
      if (a > 0) {
        // Each brick lies next to the one placed before it, or, when that one had no free cell
        // beside it, next to the latest brick that had.
        const BrickInStorage* parent = ParentOf(field, level.bricks, a);
        ASSERT_NE(parent, nullptr) << "level " << level.levelId << " brick " << a;
        EXPECT_TRUE(Near(*parent, level.bricks[a])) << "level " << level.levelId << " brick " << a;
      }
      for (size_t b = a + 1; b < level.bricks.size(); ++b)
        ASSERT_FALSE(SideBySide(level.bricks[a], level.bricks[b]))
            << "level " << level.levelId << " bricks " << a << " and " << b;
    }
  }
}

TEST_F(GeneratorTest, NumbersRunAlongTheChainWithFifteenForFallbacks) {
  const std::vector<BrickInStorage> field = generator.GetBricks();
  int chained = 0, fallbacks = 0;
  for (int run = 0; run < 40; ++run) {
    const int amount = 50 + run % 30;
    std::vector<BrickInStorage> level = generator.GetRandomBricks(amount, field);
    ASSERT_FALSE(level.empty());
    EXPECT_EQ(level[0].toughness, FIELD_NUMBER);
    // Brick p of the chain is numbered p, or 15 when the fallback search found it; no number
    // is skipped, since a pass that places nothing is made again.
    for (size_t p = 1; p < level.size(); ++p) {
      const int number = level[p].toughness;
      if (number == 15 && p != 15) {
        ++fallbacks;
        continue;
      }
      EXPECT_EQ(number, static_cast<int>(p)) << "brick " << p;
      ++chained;
    }
  }
  EXPECT_GT(chained, 0);
  EXPECT_GT(fallbacks, 0);
  EXPECT_EQ(field[0].toughness, FIELD_NUMBER);  // the candidates given in stay as they were
}

// The shipped field's shape (11 columns, rows 0 to 13): a level comes to its drawn count, or is
// shorter only when no placed brick has a free cell beside it any more.
TEST_F(GeneratorTest, ALevelComesToItsDrawnCountUnlessTheFieldIsFull) {
  prefabsDatabase.SetRandomLevelFieldPrefab(FieldOf(14));
  const std::vector<BrickInStorage> field = generator.GetBricks();
  ASSERT_EQ(field.size(), 154u);
  int full = 0;
  for (int amount = LevelGeneratorManager::MIN_BRICKS;
       amount < LevelGeneratorManager::MAX_BRICKS_EXCLUSIVE; ++amount) {
    for (int run = 0; run < 4; ++run) {
      std::vector<BrickInStorage> level = generator.GetRandomBricks(amount, field);
      ASSERT_LE(static_cast<int>(level.size()), amount);
      if (static_cast<int>(level.size()) == amount) {
        ++full;
        continue;
      }
      EXPECT_GE(level.size(), 50u) << "drawn " << amount;
      for (const BrickInStorage& brick : level)
        EXPECT_FALSE(HasFreeCell(field, level, level.size(), brick))
            << "drawn " << amount << ", stopped at " << level.size() << " with room left";
    }
  }
  EXPECT_GT(full, 60);  // most draws fit; from the middle sixties the field fills
}

// One column of six cells: the chain can only go up or down, so its first end is a dead end.
// It goes on from its latest brick with a free cell and takes the whole column.
TEST_F(GeneratorTest, ADeadEndGoesOnFromTheLatestBrickWithAFreeCell) {
  prefabsDatabase.SetRandomLevelFieldPrefab(FieldOf(6, 5, 5));
  const std::vector<BrickInStorage> field = generator.GetBricks();
  ASSERT_EQ(field.size(), 6u);
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    generator.SetSeed(seed);
    const std::vector<BrickInStorage> level = generator.GetRandomBricks(6, field);
    ASSERT_EQ(level.size(), 6u) << "seed " << seed;
    for (size_t p = 1; p < level.size(); ++p) {
      const BrickInStorage* parent = ParentOf(field, level, p);
      ASSERT_NE(parent, nullptr);
      EXPECT_TRUE(Near(*parent, level[p])) << "seed " << seed << " brick " << p;
    }
    // Asked for more than the field holds, it stops when the field is full.
    EXPECT_EQ(generator.GetRandomBricks(9, field).size(), 6u);
  }
}

TEST_F(GeneratorTest, ASeedRepeatsTheLevels) {
  auto build = [&](std::uint32_t seed) {
    // Generated levels are appended to what is there, so without clearing the second build would
    // return the first one's levels as well.
    bricksDatabase.ClearLevels();
    generator.SetSeed(seed);
    generator.SetupLevels(20);
    return bricksDatabase.Levels();
  };
  const std::vector<LevelBricksInStorage> first = build(99);
  EXPECT_EQ(build(99), first);
  EXPECT_NE(build(100), first);
}

TEST_F(GeneratorTest, RandomIndexLeavesOutTheLastCandidateAndFavoursTheFirstHalf) {
  std::set<int> seen;
  int firstHalf = 0;
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) {
    int index = generator.GetRandomIndex(6);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 5);  // never 5, the last candidate
    seen.insert(index);
    if (index < 2) ++firstHalf;  // (6 - 1) / 2 = 2.5 rounds to 2
  }
  EXPECT_EQ(seen.size(), 5u);
  // About half the draws come from [0, 2); the other half spread over [0, 5).
  EXPECT_NEAR(static_cast<double>(firstHalf) / draws, 0.51 + 0.49 * 0.4, 0.03);
  // With two candidates, leaving out the last leaves index 0; with one, the result must still be
  // 0.
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(generator.GetRandomIndex(2), 0);
    EXPECT_EQ(generator.GetRandomIndex(1), 0);
  }
}

// The draw's first-half bound is (amount - 1) / 2 rounded half to even, for odd and even counts:
// each index below it is drawn 0.51 / h + 0.49 / (amount - 1) of the time, each one from it on
// 0.49 / (amount - 1), and the last candidate never.
TEST_F(GeneratorTest, RandomIndexDrawsTheFirstHalfByItsRoundedBound) {
  struct Case {
    int amount;
    int half;
  };
  for (const Case& c : {Case{3, 1}, Case{4, 2}, Case{5, 2}, Case{6, 2}, Case{7, 3}, Case{8, 4},
                        Case{9, 4}, Case{10, 4}, Case{12, 6}, Case{14, 6}}) {
    SCOPED_TRACE("amount " + std::to_string(c.amount));
    const int n = c.amount - 1;
    std::vector<int> seen(static_cast<size_t>(c.amount), 0);
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) {
      const int index = generator.GetRandomIndex(c.amount);
      ASSERT_GE(index, 0);
      ASSERT_LT(index, n);
      ++seen[static_cast<size_t>(index)];
    }
    for (int k = 0; k < n; ++k) {
      const double expected = (k < c.half ? 0.51 / c.half : 0.0) + 0.49 / n;
      EXPECT_NEAR(static_cast<double>(seen[static_cast<size_t>(k)]) / draws, expected, 0.008)
          << "index " << k;
    }
  }
}

// Asked for nothing, or given no field, a level has no bricks; asked for one, it has the first
// draw with its field number.
TEST_F(GeneratorTest, TheSmallestAmountsAndAnEmptyField) {
  const std::vector<BrickInStorage> field = generator.GetBricks();
  EXPECT_TRUE(generator.GetRandomBricks(0, field).empty());
  EXPECT_TRUE(generator.GetRandomBricks(-3, field).empty());
  EXPECT_TRUE(generator.GetRandomBricks(5, {}).empty());
  EXPECT_TRUE(generator.GetRandomBricks(0, {}).empty());
  const std::vector<BrickInStorage> one = generator.GetRandomBricks(1, field);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].toughness, FIELD_NUMBER);
}

// The fallback is the walk's last resort: on the shipped field's shape the draws find about three
// bricks in four (the draw favours the upper rows, so a chain low on the field falls back more).
TEST_F(GeneratorTest, FallbackBricksAreFew) {
  prefabsDatabase.SetRandomLevelFieldPrefab(FieldOf(13));
  const std::vector<BrickInStorage> field = generator.GetBricks();
  int bricks = 0, fallbacks = 0;
  for (int run = 0; run < 60; ++run) {
    const std::vector<BrickInStorage> level = generator.GetRandomBricks(50 + run % 30, field);
    for (size_t p = 1; p < level.size(); ++p) {
      ++bricks;
      if (level[p].toughness == LevelGeneratorManager::FALLBACK_TOUGHNESS && p != 15) ++fallbacks;
    }
  }
  EXPECT_GT(fallbacks, 0);
  EXPECT_LT(fallbacks * 3, bricks) << fallbacks << " of " << bricks << " from the fallback";
}

TEST_F(GeneratorTest, NearParentTypes) {
  const Vec3 c{0.432f, 1.296f, 0};
  struct Case {
    float dx, dy;  // in cells
    ENearParent expected;
  };
  // A neighbour may be up to two cells away sideways but only one up or down. The tolerance is in
  // world units: 1.0002 cells is off by 0.0002 * 0.432 = 0.0000864, within 0.0001, while 1.001
  // cells is off by 0.000432.
  for (const Case& k : std::vector<Case>{{0, 0, ENearParent::NONE},
                                         {0, 1, ENearParent::VERTICAL},
                                         {0, -1, ENearParent::VERTICAL},
                                         {2, 0, ENearParent::HORIZONTAL},
                                         {-2, 0, ENearParent::HORIZONTAL},
                                         {1, 0, ENearParent::HORIZONTAL},
                                         {1, 1, ENearParent::CORNERS},
                                         {-1, -1, ENearParent::CORNERS},
                                         {3, 0, ENearParent::NONE},
                                         {2, 1, ENearParent::NONE},
                                         {0, 2, ENearParent::NONE},
                                         {1.0002f, 1, ENearParent::CORNERS},  // within 0.0001
                                         {1.001f, 1, ENearParent::NONE}}) {
    Vec3 p{c.x + k.dx * CELL, c.y + k.dy * CELL, 0};
    EXPECT_EQ(LevelGeneratorManager::GetNearParentType(c, p, CELL, 1), k.expected)
        << k.dx << ", " << k.dy;
  }
}

TEST_F(GeneratorTest, HorizontalNeighboursBlockACell) {
  const Vec3 c{0, 0, 0};
  EXPECT_TRUE(LevelGeneratorManager::IsHorizontalPositionsOpen(c, {}, CELL, 1));
  EXPECT_FALSE(LevelGeneratorManager::IsHorizontalPositionsOpen(c, {{CELL, 0, 0}}, CELL, 1));
  // The blocking brick is second in the list and on the left, so the whole list and both sides
  // must be searched.
  EXPECT_FALSE(
      LevelGeneratorManager::IsHorizontalPositionsOpen(c, {{5, 5, 0}, {-CELL, 0, 0}}, CELL, 1));
  EXPECT_TRUE(LevelGeneratorManager::IsHorizontalPositionsOpen(c, {{2 * CELL, 0, 0}}, CELL, 1));
  EXPECT_TRUE(LevelGeneratorManager::IsHorizontalPositionsOpen(c, {{CELL, CELL, 0}}, CELL, 1));
}

}  // namespace
}  // namespace salvo::testing
