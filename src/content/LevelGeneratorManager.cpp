#include "content/LevelGeneratorManager.h"

#include <algorithm>
#include <cmath>

#include "content/Configs.h"
#include "content/GameDatabaseController.h"
#include "content/LevelBricks.h"
#include "content/LevelBricksMapper.h"

namespace salvo {

namespace {

constexpr float RADIUS = 1.0f;

bool Equal(float a, float b) {
  return std::fabs(a - b) < LevelGeneratorManager::TOLERANCE;
}

// (n / 2) rounded to the nearest integer, halves to the even one.
int HalfRoundedToEven(int n) {
  // Integer division drops the half, so an odd n with an odd quotient goes up by one: 7 gives 3
  // and then 4, while 5 stays at 2.
  int half = n / 2;
  if (n % 2 != 0 && half % 2 != 0) ++half;
  return half;
}

}  // namespace

LevelGeneratorManager::LevelGeneratorManager()
    : _blockSize(Configs().BlockSize()), _random(std::random_device{}()) {}

// The block size is read only when SetupLevels starts; a direct call to GetRandomBricks before
// that works with the size held so far. The pointers are not owned and must stay valid while
// levels are built.
void LevelGeneratorManager::Setup(const Configs* configs,
                                  GameDatabaseController* gameDatabaseController,
                                  LevelBricksMapper* levelBricksMapper) {
  _configs = configs;
  _gameDatabaseController = gameDatabaseController;
  _levelBricksMapper = levelBricksMapper;
}

void LevelGeneratorManager::Setup(float blockSize, GameDatabaseController* gameDatabaseController,
                                  LevelBricksMapper* levelBricksMapper) {
  // Clearing the settings pointer keeps SetupLevels from overwriting the block size given here.
  _configs = nullptr;
  _blockSize = blockSize;
  _gameDatabaseController = gameDatabaseController;
  _levelBricksMapper = levelBricksMapper;
}

int LevelGeneratorManager::Range(int from, int to) {
  if (to <= from) return from;
  // Scaled rather than taken through a distribution so that a seed gives the same levels with
  // every standard library.
  const auto span = static_cast<std::uint64_t>(to - from);
  // The 32-bit draw acts as a fraction of 2^32: from 50 to 80 the span is 30, and a draw of 2^31
  // gives 15, so 65. The result stays below `to`. An empty range has returned by now without using
  // up a draw.
  return from + static_cast<int>((static_cast<std::uint64_t>(_random()) * span) >> 32);
}

void LevelGeneratorManager::SetupLevels(int amount) {
  if (amount <= 0) return;
  if (_configs) _blockSize = _configs->BlockSize();
  // Counted once, before the loop adds levels: with 3 levels stored, an amount of 2 gives the ids
  // 4 and 5.
  const int existing = static_cast<int>(_gameDatabaseController->LevelBricksInStorages().size());
  const std::vector<BrickInStorage> field = GetBricks();
  for (int i = 1; i <= amount; ++i) {
    const int count = Range(MIN_BRICKS, MAX_BRICKS_EXCLUSIVE);
    _gameDatabaseController->LevelsBricksDatabase().AddLevel(
        LevelBricksInStorage(existing + i, GetRandomBricks(count, field)));
  }
}

std::vector<BrickInStorage> LevelGeneratorManager::GetBricks() const {
  engine::Scene& target = scene();
  engine::Scene::ConstructionScope asleep(target);
  engine::GameObject& root =
      _gameDatabaseController->LevelsPrefabsDatabase().RandomLevelFieldPrefab().Instantiate(target);
  std::vector<const BrickSource*> bricks = GameDatabaseController::GetPrefabsBricks(root);
  // Sorts upwards by y and then x; the reverse below turns that into top row first, right to left.
  // This order matters because GetRandomIndex favours low indices, and so the upper part of the
  // field.
  std::stable_sort(bricks.begin(), bricks.end(), [](const BrickSource* a, const BrickSource* b) {
    engine::Vec2 pa = a->CapturedTransform().Position();
    engine::Vec2 pb = b->CapturedTransform().Position();
    return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
  });
  std::reverse(bricks.begin(), bricks.end());
  // Fresh records: what a level changes never reaches the field or another level.
  std::vector<BrickInStorage> records =
      _levelBricksMapper->MapToStorage(LevelBricks(0, std::move(bricks))).bricks;
  // The sources belong to the instantiated field, so it may go only after the mapper has made
  // records from them.
  target.DestroyImmediate(&root);
  return records;
}

// The first draw is 0 to 99: 51 to 99 keep b, which covers the whole range, and the other 51
// values draw again from the lower half. With an amount of 121, b is 0 to 119 and the second range
// is 0 to 59. An amount of 1 or 2 gives 0.
int LevelGeneratorManager::GetRandomIndex(int amount) {
  const int a = Range(0, 100);
  const int b = Range(0, amount - 1);
  if (a > 50) return b;
  return Range(0, HalfRoundedToEven(amount - 1));
}

// With a space of 0.432 and a radius of 1, an x offset of 0.432 or 0.864 in the same row is
// HORIZONTAL. The same cell, or two cells sideways on another row, is NONE.
ENearParent LevelGeneratorManager::GetNearParentType(Vec3 centerPos, Vec3 newItemPos, float space,
                                                     float radius) {
  const float cell = radius * space;
  const bool sameX = Equal(newItemPos.x, centerPos.x);
  const bool sameY = Equal(newItemPos.y, centerPos.y);
  const bool oneCellX =
      Equal(newItemPos.x, centerPos.x + cell) || Equal(newItemPos.x, centerPos.x - cell);
  const bool twoCellsX = Equal(newItemPos.x, centerPos.x + 2.0f * cell) ||
                         Equal(newItemPos.x, centerPos.x - 2.0f * cell);
  const bool oneCellY =
      Equal(newItemPos.y, centerPos.y + cell) || Equal(newItemPos.y, centerPos.y - cell);
  if (sameX && oneCellY) return ENearParent::VERTICAL;
  if (sameY && twoCellsX) return ENearParent::HORIZONTAL;
  if (sameY && oneCellX) return ENearParent::HORIZONTAL;
  if (oneCellX && oneCellY) return ENearParent::CORNERS;
  return ENearParent::NONE;
}

bool LevelGeneratorManager::IsNearParentByPossibility(ENearParent nearParent) {
  // Drawn for every kind, even where the answer is fixed, so each call uses up one draw.
  // HORIZONTAL passes for 50 of the 100 values, CORNERS for the 39 from 61 to 99.
  const int r = Range(0, 100);
  switch (nearParent) {
    case ENearParent::HORIZONTAL:
      return r < 50;
    case ENearParent::VERTICAL:
      return true;
    case ENearParent::CORNERS:
      return r > 60;
    case ENearParent::NONE:
      return false;
  }
  return false;
}

bool LevelGeneratorManager::IsHorizontalPositionsOpen(Vec3 centerPos,
                                                      const std::vector<Vec3>& positions,
                                                      float space, float radius) {
  const float cell = radius * space;
  for (const Vec3& p : positions) {
    if (!Equal(p.y, centerPos.y)) continue;
    if (Equal(p.x, centerPos.x + cell) || Equal(p.x, centerPos.x - cell)) return false;
  }
  return true;
}

std::vector<BrickInStorage> LevelGeneratorManager::GetRandomBricks(
    int amount, std::vector<BrickInStorage> candidates) {
  const int count = static_cast<int>(candidates.size());
  std::vector<BrickInStorage> placed;
  if (count == 0 || amount <= 0) return placed;
  std::vector<bool> isPlaced(candidates.size(), false);
  // Per candidate, the placed bricks right beside it in its row (IsHorizontalPositionsOpen
  // over every placed brick), counted as bricks are placed instead of scanned per question.
  std::vector<int> blockers(candidates.size(), 0);
  const float cell = RADIUS * _blockSize;

  auto place = [&](int index) {
    isPlaced[static_cast<size_t>(index)] = true;
    placed.push_back(candidates[static_cast<size_t>(index)]);
    const Vec3 p = candidates[static_cast<size_t>(index)].position;
    for (int k = 0; k < count; ++k) {
      const Vec3 c = candidates[static_cast<size_t>(k)].position;
      if (Equal(p.y, c.y) && (Equal(p.x, c.x + cell) || Equal(p.x, c.x - cell)))
        ++blockers[static_cast<size_t>(k)];
    }
  };

  int index = GetRandomIndex(count);
  place(index);  // the first brick keeps its field number

  // A pass that adds nothing (every free cell beside the parent lost its draw) is made again, so
  // a level comes to its drawn count unless the field is full; the cap only guards the loop.
  const int passLimit = PASS_LIMIT_PER_BRICK * amount;
  for (int pass = 0; static_cast<int>(placed.size()) < amount && pass < passLimit; ++pass) {
    // The brick this pass places is the chain's brick number i + 1.
    const int i = static_cast<int>(placed.size()) - 1;
    auto blocked = [&](int k) { return blockers[static_cast<size_t>(k)] > 0; };
    auto isFree = [&](int k) { return !isPlaced[static_cast<size_t>(k)] && !blocked(k); };
    // A brick can lead the chain on while a free cell lies next to it.
    auto hasFreeCell = [&](Vec3 from) {
      for (int k = 0; k < count; ++k)
        if (isFree(k) && GetNearParentType(from, candidates[static_cast<size_t>(k)].position,
                                           _blockSize, RADIUS) != ENearParent::NONE)
          return true;
      return false;
    };
    // The parent is the last brick placed. When the chain has walked into a dead end (no free
    // cell beside the last brick), it goes on from the latest brick that still has one instead
    // of stopping there; when no brick has one, the field is full and the level ends.
    int parentIndex = static_cast<int>(placed.size()) - 1;
    while (parentIndex >= 0 && !hasFreeCell(placed[static_cast<size_t>(parentIndex)].position))
      --parentIndex;
    if (parentIndex < 0) break;
    const Vec3 parent = placed[static_cast<size_t>(parentIndex)].position;
    // GetRandomIndex never returns the last candidate.
    auto anyDrawableFree = [&] {
      for (int k = 0; k < count - 1; ++k)
        if (isFree(k)) return true;
      return false;
    };

    int attempts = 0;
    bool accepted = false;
    while (true) {
      if (!isFree(index)) {
        if (!anyDrawableFree()) break;
        index = GetRandomIndex(count);
        ++attempts;
        continue;
      }
      const ENearParent near = GetNearParentType(
          parent, candidates[static_cast<size_t>(index)].position, _blockSize, RADIUS);
      if (IsNearParentByPossibility(near)) {
        accepted = true;
        break;
      }
      if (attempts >= count) break;
      index = GetRandomIndex(count);
      ++attempts;
    }

    if (accepted && attempts < count) {
      candidates[static_cast<size_t>(index)].toughness = i + 1;
      place(index);
      continue;
    }
    // Fallback: the first candidate in order that is free, near the parent and not blocked.
    for (int k = 0; k < count; ++k) {
      if (isPlaced[static_cast<size_t>(k)]) continue;
      const ENearParent near = GetNearParentType(
          parent, candidates[static_cast<size_t>(k)].position, _blockSize, RADIUS);
      if (!IsNearParentByPossibility(near)) continue;
      if (blocked(k)) continue;
      candidates[static_cast<size_t>(k)].toughness = FALLBACK_TOUGHNESS;
      place(k);
      break;
    }
  }
  return placed;
}

}  // namespace salvo
