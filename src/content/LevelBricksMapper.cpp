/*
 * Turns whole levels into plain storage records and stored levels back into views ready to spawn.
 * Both directions walk the lists in order and leave the conversion of a single piece to
 * BrickMapper or DynamicMapper. Towards storage, an empty obstacle list becomes an absent one.
 * Towards the view, each record's kind is looked up in the template tables reached through the
 * controller, so the controller must be set before MapToView runs; the storage direction doesn't
 * use it.
 */
#include "content/LevelBricksMapper.h"

#include <string>

#include "content/BrickMapper.h"
#include "content/DynamicMapper.h"
#include "content/GameDatabaseController.h"
#include "engine/scene/Template.h"
#include "util/Logger.h"

namespace salvo {

namespace {

std::vector<BrickInStorage> BricksToStorage(const LevelBricks& levelBricks) {
  std::vector<BrickInStorage> bricks;
  bricks.reserve(levelBricks.bricks.size());
  for (const BrickSource* brick : levelBricks.bricks)
    bricks.push_back(BrickMapper::MapToStorage(*brick));
  return bricks;
}

bool HasObstacles(const LevelBricks& levelBricks) {
  return levelBricks.dynamicObjects && !levelBricks.dynamicObjects->empty();
}

// Dereferences the optional list unchecked, so call it only after HasObstacles has returned true.
std::vector<DynamicInStorage> ObstaclesToStorage(const LevelBricks& levelBricks) {
  std::vector<DynamicInStorage> obstacles;
  obstacles.reserve(levelBricks.dynamicObjects->size());
  for (const DynamicSource* obstacle : *levelBricks.dynamicObjects)
    obstacles.push_back(DynamicMapper::MapToStorage(*obstacle));
  return obstacles;
}

}  // namespace

LevelBricksInStorage LevelBricksMapper::MapToStorage(const LevelBricks& levelBricks) const {
  if (HasObstacles(levelBricks))
    return LevelBricksInStorage(levelBricks.levelId, BricksToStorage(levelBricks),
                                ObstaclesToStorage(levelBricks));
  return LevelBricksInStorage(levelBricks.levelId, BricksToStorage(levelBricks));
}

LevelVariantBricksInStorage LevelBricksMapper::MapToStorage(const LevelBricks& levelBricks,
                                                            int variant) const {
  if (HasObstacles(levelBricks))
    return LevelVariantBricksInStorage(levelBricks.levelId, variant, BricksToStorage(levelBricks),
                                       ObstaclesToStorage(levelBricks));
  return LevelVariantBricksInStorage(levelBricks.levelId, variant, BricksToStorage(levelBricks));
}

LevelBricksView LevelBricksMapper::MapToView(
    const LevelBricksInStorage& levelBricksInStorage) const {
  const salvo::LevelsBricksDatabase& database = _gameDatabaseController->LevelsBricksDatabase();

  std::vector<BrickView> bricks;
  bricks.reserve(levelBricksInStorage.bricks.size());
  for (const BrickInStorage& record : levelBricksInStorage.bricks) {
    const engine::Template* brick = database.GetBrickByType(record.brickType);
    if (!brick) {
      Logger::Info("level ", levelBricksInStorage.levelId, ": no template for brick kind ",
                   static_cast<int>(record.brickType));
      // The view can end up shorter than the record, so an index into one list need not fit the
      // other; the relative order is kept.
      continue;
    }
    bricks.push_back(BrickMapper::MapToView(*brick, record));
  }

  // This tests the stored list, not the outcome. A level with two stored obstacles whose kinds
  // both lack a template still gets a list of dynamics, present but empty.
  if (!levelBricksInStorage.dynamicObjects || levelBricksInStorage.dynamicObjects->empty())
    return LevelBricksView(levelBricksInStorage.levelId, std::move(bricks));

  std::vector<DynamicView> dynamics;
  dynamics.reserve(levelBricksInStorage.dynamicObjects->size());
  for (const DynamicInStorage& record : *levelBricksInStorage.dynamicObjects) {
    const engine::Template* obstacle = database.GetDynamicObjectByType(record.dynamicType);
    if (!obstacle) {
      Logger::Info("level ", levelBricksInStorage.levelId, ": no template for obstacle kind ",
                   static_cast<int>(record.dynamicType));
      continue;
    }
    dynamics.push_back(DynamicMapper::MapToView(*obstacle, record));
  }
  return LevelBricksView(levelBricksInStorage.levelId, std::move(bricks), std::move(dynamics));
}

}  // namespace salvo
