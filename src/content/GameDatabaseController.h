#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "content/BrickSource.h"
#include "content/DynamicSource.h"
#include "content/LevelBricks.h"
#include "content/LevelBricksView.h"
#include "content/LevelConst.h"
#include "content/LevelRemoteValues.h"
#include "content/LevelsBricksDatabase.h"
#include "content/LevelsContentDatabase.h"
#include "content/LevelsPrefabsDatabase.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace salvo {

class LevelBricksMapper;

// Owns the level catalogue. In the running game it answers how many levels there are, which
// content entry a level number shows and which bricks it places; the answers follow three
// remote values. For content preparation it runs the catalogue build: capture every hand-made
// layout (and its variants) into stored records in placing order, number the content entries.
//
// Level number -> layout id: with IsNewLevels, or for levels 1 to 8, the id is the number;
// otherwise it is the number + 15 (the optional block 9..23 is skipped).
//
// Records that do not exist: a variant that no layout carries (a remote variant number with no
// matching row, or a missing variant 1 of layouts 24..36) falls back to the main layout of the
// same id. A layout id with no record at all (past the last generated level) gives no level:
// GetLevelBricks returns nothing and GetLevelConstById null, and the caller stays where it is.
// Without remote values (null) every switch reads as off.
class GameDatabaseController : public engine::Component {
 public:
  static constexpr int NEW_LEVELS_START = 8;
  static constexpr int NEW_LEVELS_AMOUNT = 15;

  void Setup(salvo::LevelsPrefabsDatabase* levelsPrefabsDatabase,
             salvo::LevelsBricksDatabase* levelsBricksDatabase,
             LevelsContentDatabase* levelsContentDatabase, LevelBricksMapper* levelBricksMapper,
             const LevelRemoteValues* remoteConfigsManager);

  salvo::LevelsBricksDatabase& LevelsBricksDatabase() const { return *_levelsBricksDatabase; }
  salvo::LevelsPrefabsDatabase& LevelsPrefabsDatabase() const { return *_levelsPrefabsDatabase; }
  // The live level list of the database (the generator appends after its count).
  std::vector<LevelBricksInStorage>& LevelBricksInStorages() const;

  // Content entries in level-number order: all of them with IsNewLevels, else the list without
  // the optional block (built once and kept).
  const std::vector<LevelConst>& LevelConsts();
  int AmountOfLevels() const;
  int AmountOfLevelPrefabs() const;

  // A fresh view for level number `levelId`; nothing when no record exists (see above).
  std::optional<LevelBricksView> GetLevelBricks(int levelId) const;
  // The content entry of level number `levelId`; null when none has its layout id.
  const LevelConst* GetLevelConstById(int levelId) const;
  // Layout id of a level number.
  int GetLevelId(int curLevelId) const;

  // Catalogue build, in this order: LevelsBricksDatabase().ClearLevels(), SetupVariantLevels(),
  // SetupLevels(), SetupLevelsAssets(), then the generator. Layouts are instantiated into this
  // component's scene without waking, captured and destroyed again.
  void SetupLevels();
  void SetupVariantLevels();
  void SetupLevelsAssets();

  // Placing order of a level's bricks: by number band (number / 10 rounded down) ascending,
  // then bottom row first, then right to left; equal positions in reverse sibling order.
  static std::vector<const BrickSource*> GetOrderedList(std::vector<const BrickSource*> bricks);
  // Direct children of a layout that carry a brick (an obstacle), in sibling order.
  static std::vector<const BrickSource*> GetPrefabsBricks(const engine::GameObject& layout);
  static std::vector<const DynamicSource*> GetPrefabsDynamicObjects(
      const engine::GameObject& layout);

 private:
  void InitLevel(int index);
  void InitVariantLevel(int index);
  // Instantiates `layout` asleep, captures it as level `levelId` and destroys it again.
  void CaptureLayout(const engine::Template& layout, int levelId,
                     const std::function<void(const LevelBricks&)>& store);
  void AddLevelBricks(const LevelBricks& levelBricks);
  void AddVariantLevelBricks(const LevelBricks& levelBricks, int variant);
  const std::vector<LevelConst>& GetDefaultLevels(const std::vector<LevelConst>& all,
                                                  int startIndex, int endIndex);

  bool IsNewLevels() const { return _remoteConfigsManager && _remoteConfigsManager->IsNewLevels(); }

  salvo::LevelsPrefabsDatabase* _levelsPrefabsDatabase = nullptr;
  salvo::LevelsBricksDatabase* _levelsBricksDatabase = nullptr;
  LevelsContentDatabase* _levelsContentDatabase = nullptr;
  LevelBricksMapper* _levelBricksMapper = nullptr;
  const LevelRemoteValues* _remoteConfigsManager = nullptr;
  std::optional<std::vector<LevelConst>> _defaultLevels;
};

}  // namespace salvo
