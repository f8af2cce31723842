#pragma once

#include <vector>

#include "content/BrickType.h"
#include "content/DynamicObjectType.h"
#include "content/LevelBricksInStorage.h"
#include "content/LevelVariantBricksInStorage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "model/EBrickType.h"
#include "model/EDynamicType.h"

namespace salvo {

// The template tables (brick per kind, obstacle per kind) and every level in stored form: the
// captured hand-made layouts followed by the generated levels, and the captured variants. The
// scene builder fills the tables; the level lists come from the level database file.
//
// Look-ups are linear and the first match wins. Pointers they return stay valid until the
// lists change (AddLevel, AddLevelVariant, ClearLevels), which only the catalogue build does.
class LevelsBricksDatabase {
 public:
  void SetBrickTypes(std::vector<BrickType> rows) { _brickTypes = std::move(rows); }
  void SetDynamicObjectTypes(std::vector<DynamicObjectType> rows) {
    _dynamicObjectTypes = std::move(rows);
  }
  const std::vector<BrickType>& BrickTypes() const { return _brickTypes; }
  const std::vector<DynamicObjectType>& DynamicObjectTypes() const { return _dynamicObjectTypes; }

  // The live list itself.
  std::vector<LevelBricksInStorage>& Levels() { return _levels; }
  const std::vector<LevelBricksInStorage>& Levels() const { return _levels; }
  const std::vector<LevelVariantBricksInStorage>& LevelsVariants() const { return _levelsVariants; }

  // Taken by reference and copied: GCC 12 reports moves of the optional obstacle list as reads
  // of uninitialised memory under the sanitizers.
  void AddLevel(const LevelBricksInStorage& levelBricks) { _levels.push_back(levelBricks); }
  void AddLevelVariant(const LevelVariantBricksInStorage& levelBricks) {
    _levelsVariants.push_back(levelBricks);
  }
  // Replaces both level lists at once (the loader, after the whole file has been read).
  void SetLevels(std::vector<LevelBricksInStorage> levels,
                 std::vector<LevelVariantBricksInStorage> variants) {
    _levels = std::move(levels);
    _levelsVariants = std::move(variants);
  }

  // Null when no record has the id (or id and variant).
  const LevelBricksInStorage* GetLevel(int levelId) const;
  const LevelVariantBricksInStorage* GetLevelVariant(int levelId, int variant) const;
  // Null when the kind has no row in its table.
  const engine::Template* GetBrickByType(EBrickType brickType) const;
  const engine::Template* GetDynamicObjectByType(EDynamicType dynamicType) const;

  // Empties both level lists; the template tables stay.
  void ClearLevels() {
    _levels.clear();
    _levelsVariants.clear();
  }

 private:
  std::vector<BrickType> _brickTypes;
  std::vector<DynamicObjectType> _dynamicObjectTypes;
  std::vector<LevelBricksInStorage> _levels;
  std::vector<LevelVariantBricksInStorage> _levelsVariants;
};

}  // namespace salvo
