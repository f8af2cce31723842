#pragma once

#include <utility>
#include <vector>

#include "content/LevelVariant.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace salvo {

// The layout templates the catalogue build captures: the hand-made layouts (index i is layout
// id i + 1), their alternatives, and the random field of the level generator.
class LevelsPrefabsDatabase {
 public:
  void SetRandomLevelFieldPrefab(engine::Template field) {
    _randomLevelFieldPrefab = std::move(field);
  }
  void SetLevelPrefabs(std::vector<engine::Template> layouts) {
    _levelPrefabs = std::move(layouts);
  }
  void SetLevelPrefabsVariants(std::vector<LevelVariant> rows) {
    _levelPrefabsVariants = std::move(rows);
  }

  const engine::Template& RandomLevelFieldPrefab() const { return _randomLevelFieldPrefab; }
  int LevelPrefabsAmount() const { return static_cast<int>(_levelPrefabs.size()); }
  int LevelAmount() const { return LevelPrefabsAmount(); }
  int LevelVariantsAmount() const { return static_cast<int>(_levelPrefabsVariants.size()); }
  // An index outside the list throws std::out_of_range: the build asks only for listed ones.
  const engine::Template& GetLevel(int index) const {
    return _levelPrefabs.at(static_cast<size_t>(index));
  }
  const LevelVariant& GetLevelVariant(int index) const {
    return _levelPrefabsVariants.at(static_cast<size_t>(index));
  }

 private:
  engine::Template _randomLevelFieldPrefab;
  std::vector<engine::Template> _levelPrefabs;
  std::vector<LevelVariant> _levelPrefabsVariants;
};

}  // namespace salvo
