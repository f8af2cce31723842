// Checks the shipped level files themselves (assets/levels): every layout, alternative and the
// random field must load, and the few design rules that keep a level playable must hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/LevelLayout.h"
#include "content/LevelLayoutFile.h"
#include "content/LevelVariantRow.h"
#include "model/FieldGeometry.h"

namespace salvo {
namespace {

constexpr float BLOCK = 0.432f;
// Bricks are drawn at this share of a cell; two bricks closer than this overlap.
constexpr float BRICK_SCALE = 0.7715f;

const std::filesystem::path& LevelsFolder() {
  static const std::filesystem::path folder = std::filesystem::path(SALVO_ASSET_DIR) / "levels";
  return folder;
}

// A loaded layout and the file it came from, for messages.
struct NamedLayout {
  std::string file;
  LevelLayout layout;
};

std::vector<NamedLayout> LoadAll(const std::vector<std::filesystem::path>& files) {
  std::vector<NamedLayout> loaded;
  for (const auto& file : files) {
    NamedLayout named{file.filename().string(), {}};
    if (auto error = LevelLayoutFile::Load(file, BLOCK, named.layout); !error.Ok()) {
      ADD_FAILURE() << error.Error().ToString();
      continue;
    }
    loaded.push_back(std::move(named));
  }
  return loaded;
}

std::vector<std::filesystem::path> HandMadeFiles() {
  std::vector<std::filesystem::path> files;
  if (auto error = LevelLayoutFile::ListLayouts(LevelsFolder() / "layouts", files); !error.Ok())
    ADD_FAILURE() << error.Error().ToString();
  return files;
}

std::vector<LevelVariantRow> VariantRows() {
  std::vector<LevelVariantRow> rows;
  if (auto error = LevelLayoutFile::LoadVariantTable(LevelsFolder() / "variants.json", rows);
      !error.Ok())
    ADD_FAILURE() << error.Error().ToString();
  return rows;
}

// Every playable layout: the hand-made ones and their alternatives.
std::vector<NamedLayout> PlayableLayouts() {
  std::vector<std::filesystem::path> files = HandMadeFiles();
  for (const auto& row : VariantRows())
    files.push_back(LevelsFolder() / row.layout);
  return LoadAll(files);
}

TEST(LayoutAssets, HandMadeLayoutsLoadWithBricksAndANote) {
  const auto files = HandMadeFiles();
  EXPECT_GE(files.size(), 40u);
  const auto layouts = LoadAll(files);
  ASSERT_EQ(layouts.size(), files.size());
  for (const auto& [file, layout] : layouts) {
    EXPECT_FALSE(layout.bricks.empty()) << file << ": a level needs bricks";
    EXPECT_FALSE(layout.note.empty()) << file << ": name the level's idea in its note";
  }
}

TEST(LayoutAssets, VariantTableCoversTheSwitchedLevelsWithLoadableLayouts) {
  const auto rows = VariantRows();
  const auto handMade = HandMadeFiles();
  std::set<std::pair<int, int>> pairs;
  for (const auto& row : rows) {
    pairs.insert({row.level, row.variant});
    EXPECT_LE(row.level, static_cast<int>(handMade.size()))
        << "variants.json: level " << row.level << " has no main layout";
    LevelLayout layout;
    if (auto error = LevelLayoutFile::Load(LevelsFolder() / row.layout, BLOCK, layout); !error.Ok())
      ADD_FAILURE() << error.Error().ToString();
    else
      EXPECT_FALSE(layout.bricks.empty()) << row.layout << ": a variant needs bricks";
  }
  // The remote first-level choice and the switch that plays layouts 24 to 36 in variant 1.
  std::vector<std::pair<int, int>> expected{{1, 1}, {1, 2}};
  for (int level = 24; level <= 36; ++level)
    expected.push_back({level, 1});
  for (const auto& pair : expected)
    EXPECT_TRUE(pairs.count(pair))
        << "variants.json: no variant " << pair.second << " of level " << pair.first;
}

// The panel rises towards the bottom rows from the first shot: rows 13 to 15 hold at most a few
// soft bricks, so no level is lost before the player could reach them.
TEST(LayoutAssets, BottomRowsHoldOnlyAFewSoftBricks) {
  for (const auto& [file, layout] : PlayableLayouts()) {
    int count = 0;
    for (const auto& brick : layout.bricks) {
      if (brick.row < 13) continue;
      ++count;
      EXPECT_LE(brick.number, 5) << file << ": brick at column " << brick.column << ", row "
                                 << brick.row << " is too hard this low";
    }
    EXPECT_LE(count, 3) << file << ": too many bricks in rows 13 to 15";
  }
}

// Where a moving brick can be while it walks its path (frozen axes keep its own coordinate).
std::vector<Vec3> SweptPoints(const LayoutBrick& brick) {
  std::vector<Vec3> corners{brick.position};
  for (Vec3 p : brick.path) {
    if (brick.freezeX) p.x = brick.position.x;
    if (brick.freezeY) p.y = brick.position.y;
    corners.push_back(p);
  }
  std::vector<Vec3> points;
  constexpr int STEPS = 64;
  for (size_t i = 0; i + 1 < corners.size(); ++i)
    for (int s = 0; s <= STEPS; ++s) {
      const float t = static_cast<float>(s) / STEPS;
      points.push_back({corners[i].x + (corners[i + 1].x - corners[i].x) * t,
                        corners[i].y + (corners[i + 1].y - corners[i].y) * t, 0.0f});
    }
  if (corners.size() == 1) points.push_back(brick.position);
  return points;
}

bool Overlap(Vec3 a, Vec3 b) {
  const float reach = BRICK_SCALE * BLOCK;
  return std::fabs(a.x - b.x) < reach && std::fabs(a.y - b.y) < reach;
}

TEST(LayoutAssets, MovingBricksStayOnTheFieldAndClearOfOtherBricks) {
  const FieldGeometry grid(BLOCK);
  const float left = grid.CellCentre(0, 0).x - 0.001f;
  const float right = grid.CellCentre(FieldGeometry::COLUMNS - 1, 0).x + 0.001f;
  for (const auto& [file, layout] : PlayableLayouts()) {
    std::vector<std::pair<const LayoutBrick*, std::vector<Vec3>>> movers;
    for (const auto& brick : layout.bricks)
      if (brick.kind == EBrickType::MOVING) movers.push_back({&brick, SweptPoints(brick)});
    for (size_t m = 0; m < movers.size(); ++m) {
      const auto& [mover, points] = movers[m];
      const std::string where = file + ": moving brick at column " + std::to_string(mover->column) +
                                ", row " + std::to_string(mover->row);
      for (const Vec3& p : points)
        ASSERT_TRUE(p.x >= left && p.x <= right && p.y <= grid.CellCentre(0, 0).y + 0.001f &&
                    p.y >= grid.CellCentre(0, FieldGeometry::MAX_ROWS - 1).y - 0.001f)
            << where << " leaves the field";
      for (const auto& other : layout.bricks) {
        if (&other == mover || other.kind == EBrickType::MOVING) continue;
        const bool hits = std::any_of(points.begin(), points.end(),
                                      [&](Vec3 p) { return Overlap(p, other.position); });
        EXPECT_FALSE(hits) << where << " runs into the brick at column " << other.column << ", row "
                           << other.row;
      }
      // Two movers are only safe when their whole tracks stay apart.
      for (size_t n = m + 1; n < movers.size(); ++n) {
        bool meet = false;
        for (const Vec3& p : points)
          for (const Vec3& q : movers[n].second)
            meet = meet || Overlap(p, q);
        EXPECT_FALSE(meet) << where << " shares its track with another moving brick";
      }
    }
  }
}

TEST(LayoutAssets, RandomFieldOffersPlainCellsForTheLongestGeneratedLevel) {
  const std::filesystem::path file = LevelsFolder() / "random_field.json";
  LevelLayout field;
  if (auto error = LevelLayoutFile::Load(file, BLOCK, field); !error.Ok())
    FAIL() << error.Error().ToString();
  EXPECT_TRUE(field.obstacles.empty()) << "random_field.json: no obstacles";
  std::map<int, std::set<int>> columnsByRow;
  for (const auto& brick : field.bricks) {
    EXPECT_EQ(brick.kind, EBrickType::DEFAULT) << "random_field.json: plain bricks only (column "
                                               << brick.column << ", row " << brick.row << ")";
    columnsByRow[brick.row].insert(brick.column);
  }
  // A generated level never puts two bricks side by side in a row; a run of n cells then
  // takes at most (n + 1) / 2 of them.
  int room = 0;
  for (const auto& [row, columns] : columnsByRow) {
    int run = 0;
    int previous = -2;
    for (int column : columns) {
      run = column == previous + 1 ? run + 1 : 1;
      if (run % 2 == 1) ++room;
      previous = column;
    }
  }
  // Thirteen full rows hold 78 such bricks, one short of the longest draw: the rows below
  // them are the panel's (next test), and a level that fills the field stops there.
  EXPECT_GE(room, 78) << "random_field.json: room for " << room
                      << " bricks without side neighbours";
  // The lowest rows stay free for the rising panel, which reaches row 13 within six shots: as
  // in the hand-made levels, nothing hard may sit there.
  EXPECT_LT(columnsByRow.rbegin()->first, 13) << "random_field.json: rows 13 to 15 stay free";
}

}  // namespace
}  // namespace salvo
