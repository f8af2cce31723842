/*
 * Answers look-ups by scanning the stored lists from the front and returning the address of the
 * element itself, so callers read the database's own record and not a copy.
 */
#include "content/LevelsBricksDatabase.h"

namespace salvo {

const LevelBricksInStorage* LevelsBricksDatabase::GetLevel(int levelId) const {
  for (const auto& level : _levels)
    if (level.levelId == levelId) return &level;
  return nullptr;
}

const LevelVariantBricksInStorage* LevelsBricksDatabase::GetLevelVariant(int levelId,
                                                                         int variant) const {
  // Both numbers must match: asking for level 1, variant 3 passes over level 1, variant 2, with no
  // fallback to the main layout.
  for (const auto& level : _levelsVariants)
    if (level.levelId == levelId && level.variant == variant) return &level;
  return nullptr;
}

const engine::Template* LevelsBricksDatabase::GetBrickByType(EBrickType brickType) const {
  for (const auto& row : _brickTypes)
    if (row.brickType == brickType) return &row.brick;
  return nullptr;
}

const engine::Template* LevelsBricksDatabase::GetDynamicObjectByType(
    EDynamicType dynamicType) const {
  for (const auto& row : _dynamicObjectTypes)
    if (row.dynamicType == dynamicType) return &row.dynamicObject;
  return nullptr;
}

}  // namespace salvo
