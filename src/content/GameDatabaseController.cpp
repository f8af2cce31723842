/*
 * Answers level lookups and builds the level catalogue over databases it points to but does not
 * own. A lookup turns the level number into a layout id and searches for that id, so counts, ids
 * and the trimmed list hinge on the same IsNewLevels switch. The build instantiates each layout
 * template, sorts its bricks, gathers its obstacles and adds the mapper's record to the bricks
 * database. Setup has to come before both, since the pointers start out null.
 */
#include "content/GameDatabaseController.h"

#include <algorithm>
#include <cmath>

#include "content/LevelBricksMapper.h"

namespace salvo {

namespace {

// The optional block of layout ids that a player reaches only with IsNewLevels.
constexpr int FIRST_VARIANT_LAYOUT = 24;
// Both ends are included. With IsNewLevels off, level 9 has id 24 and level 21 has id 36.
constexpr int LAST_VARIANT_LAYOUT = 36;

engine::Vec2 WorldPosition(const BrickSource* brick) {
  return brick->CapturedTransform().Position();
}

}  // namespace

void GameDatabaseController::Setup(salvo::LevelsPrefabsDatabase* levelsPrefabsDatabase,
                                   salvo::LevelsBricksDatabase* levelsBricksDatabase,
                                   LevelsContentDatabase* levelsContentDatabase,
                                   LevelBricksMapper* levelBricksMapper,
                                   const LevelRemoteValues* remoteConfigsManager) {
  _levelsPrefabsDatabase = levelsPrefabsDatabase;
  _levelsBricksDatabase = levelsBricksDatabase;
  _levelsContentDatabase = levelsContentDatabase;
  _levelBricksMapper = levelBricksMapper;
  _remoteConfigsManager = remoteConfigsManager;
}

std::vector<LevelBricksInStorage>& GameDatabaseController::LevelBricksInStorages() const {
  return _levelsBricksDatabase->Levels();
}

const std::vector<LevelConst>& GameDatabaseController::LevelConsts() {
  const std::vector<LevelConst>& all = _levelsContentDatabase->LevelsConst();
  if (IsNewLevels()) return all;
  return GetDefaultLevels(all, NEW_LEVELS_START, NEW_LEVELS_AMOUNT);
}

// Removes the optional block from the count: 100 entries give 85. The clamp keeps a list shorter
// than the block from giving a negative count.
int GameDatabaseController::AmountOfLevels() const {
  int all = _levelsContentDatabase->LevelsCount();
  return IsNewLevels() ? all : std::max(0, all - NEW_LEVELS_AMOUNT);
}

int GameDatabaseController::AmountOfLevelPrefabs() const {
  int all = _levelsPrefabsDatabase->LevelPrefabsAmount();
  return IsNewLevels() ? all : std::max(0, all - NEW_LEVELS_AMOUNT);
}

// Level 8 stays 8 while level 9 becomes 24, because ids 9 to 23 are jumped over.
int GameDatabaseController::GetLevelId(int curLevelId) const {
  if (IsNewLevels() || curLevelId <= NEW_LEVELS_START) return curLevelId;
  return curLevelId + NEW_LEVELS_AMOUNT;
}

std::optional<LevelBricksView> GameDatabaseController::GetLevelBricks(int levelId) const {
  const int layoutId = GetLevelId(levelId);
  const int firstLevelVariant =
      _remoteConfigsManager ? _remoteConfigsManager->FirstLevelBricksVariant() : 0;
  const bool newLevels10To21 = _remoteConfigsManager && _remoteConfigsManager->IsNewLevels10_21();

  // The first level's rule tests the level number, the range rule the layout id.
  const LevelBricksInStorage* record = nullptr;
  // A variant number of 0 or less leaves level 1 on its main layout.
  if (levelId == 1 && firstLevelVariant >= 1) {
    record = _levelsBricksDatabase->GetLevelVariant(1, firstLevelVariant);
  } else if (newLevels10To21 && layoutId >= FIRST_VARIANT_LAYOUT &&
             layoutId <= LAST_VARIANT_LAYOUT) {
    record = _levelsBricksDatabase->GetLevelVariant(layoutId, 1);
  }
  // The record is null here when neither rule applied or when the variant lookup found nothing;
  // both cases take the main layout.
  if (!record) record = _levelsBricksDatabase->GetLevel(layoutId);
  if (!record) return std::nullopt;
  return _levelBricksMapper->MapToView(*record);
}

// Searches the full list rather than the trimmed one, because the layout id already accounts for
// the skipped block. The match is on Id, so it depends on the numbering done by SetupLevelsAssets.
const LevelConst* GameDatabaseController::GetLevelConstById(int levelId) const {
  const int layoutId = GetLevelId(levelId);
  for (const LevelConst& entry : _levelsContentDatabase->LevelsConst())
    if (entry.Id == layoutId) return &entry;
  return nullptr;
}

const std::vector<LevelConst>& GameDatabaseController::GetDefaultLevels(
    const std::vector<LevelConst>& all, int startIndex, int endIndex) {
  // Once filled, the copy is returned whatever the arguments, so later changes to the content list
  // do not show in it.
  if (_defaultLevels) return *_defaultLevels;
  const size_t head = std::min(all.size(), static_cast<size_t>(startIndex));
  // endIndex acts as a length: 8 and 15 drop indices 8 to 22, so 100 entries leave 85. Clamping
  // both cuts to the list size keeps the iterators valid for short lists.
  const size_t tail = std::min(all.size(), static_cast<size_t>(startIndex + endIndex));
  std::vector<LevelConst> levels(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(head));
  levels.insert(levels.end(), all.begin() + static_cast<std::ptrdiff_t>(tail), all.end());
  _defaultLevels = std::move(levels);
  return *_defaultLevels;
}

// Ids come from list position, starting at 1, so moving an entry changes the level it belongs to.
// InitLevel numbers layouts the same way, which makes the two tables line up.
void GameDatabaseController::SetupLevelsAssets() {
  std::vector<LevelConst>& levels = _levelsContentDatabase->LevelsConst();
  for (size_t i = 0; i < levels.size(); ++i)
    levels[i].Id = static_cast<int>(i) + 1;
}

void GameDatabaseController::SetupLevels() {
  for (int index = 0; index < _levelsPrefabsDatabase->LevelPrefabsAmount(); ++index)
    InitLevel(index);
}

void GameDatabaseController::SetupVariantLevels() {
  for (int index = 0; index < _levelsPrefabsDatabase->LevelVariantsAmount(); ++index)
    InitVariantLevel(index);
}

void GameDatabaseController::InitLevel(int index) {
  CaptureLayout(_levelsPrefabsDatabase->GetLevel(index), index + 1,
                [this](const LevelBricks& levelBricks) { AddLevelBricks(levelBricks); });
}

// The level number comes from the row, not from the index, so several rows can hold variants of
// one level.
void GameDatabaseController::InitVariantLevel(int index) {
  const LevelVariant& row = _levelsPrefabsDatabase->GetLevelVariant(index);
  const int variant = row.variant;
  CaptureLayout(row.gameObject, row.level, [this, variant](const LevelBricks& levelBricks) {
    AddVariantLevelBricks(levelBricks, variant);
  });
}

void GameDatabaseController::CaptureLayout(const engine::Template& layout, int levelId,
                                           const std::function<void(const LevelBricks&)>& store) {
  engine::Scene& target = scene();
  // Captured asleep: no brick behaviour runs, only the placed values are read.
  engine::Scene::ConstructionScope asleep(target);
  // The sleeping scope must already be open here, and it lasts until after the copy is destroyed.
  engine::GameObject& root = layout.Instantiate(target);
  std::vector<const BrickSource*> bricks = GetOrderedList(GetPrefabsBricks(root));
  std::vector<const DynamicSource*> obstacles = GetPrefabsDynamicObjects(root);
  if (obstacles.empty())
    store(LevelBricks(levelId, std::move(bricks)));
  else
    store(LevelBricks(levelId, std::move(bricks), std::move(obstacles)));
  // The captured lists point into this copy's components, so it may go only after store has
  // returned with the values mapped to a record.
  target.DestroyImmediate(&root);
}

void GameDatabaseController::AddLevelBricks(const LevelBricks& levelBricks) {
  _levelsBricksDatabase->AddLevel(_levelBricksMapper->MapToStorage(levelBricks));
}

void GameDatabaseController::AddVariantLevelBricks(const LevelBricks& levelBricks, int variant) {
  _levelsBricksDatabase->AddLevelVariant(_levelBricksMapper->MapToStorage(levelBricks, variant));
}

std::vector<const BrickSource*> GameDatabaseController::GetOrderedList(
    std::vector<const BrickSource*> bricks) {
  // Four stable passes; each later pass is the stronger key.
  std::stable_sort(bricks.begin(), bricks.end(), [](const BrickSource* a, const BrickSource* b) {
    return WorldPosition(a).x < WorldPosition(b).x;
  });
  // Reversing gives right to left and also flips ties: A and B at x 1 and C at x 2 become C, B, A.
  // A descending stable sort would leave A before B.
  std::reverse(bricks.begin(), bricks.end());
  std::stable_sort(bricks.begin(), bricks.end(), [](const BrickSource* a, const BrickSource* b) {
    return WorldPosition(a).y < WorldPosition(b).y;
  });
  // Toughness 9 falls in band 0, 10 and 19 in band 1.
  auto band = [](const BrickSource* brick) {
    return std::floor(static_cast<float>(brick->CapturedToughness()) / 10.0f);
  };
  // Being last, this pass outranks position: a toughness 9 brick in the top row precedes a
  // toughness 12 brick in the bottom row.
  std::stable_sort(
      bricks.begin(), bricks.end(),
      [&band](const BrickSource* a, const BrickSource* b) { return band(a) < band(b); });
  return bricks;
}

// The pointers refer to components of the layout's children and are valid only while that layout
// exists.
std::vector<const BrickSource*> GameDatabaseController::GetPrefabsBricks(
    const engine::GameObject& layout) {
  std::vector<const BrickSource*> bricks;
  for (const auto& child : layout.Children())
    if (const BrickSource* brick = child->GetComponent<BrickSource>()) bricks.push_back(brick);
  return bricks;
}

std::vector<const DynamicSource*> GameDatabaseController::GetPrefabsDynamicObjects(
    const engine::GameObject& layout) {
  std::vector<const DynamicSource*> obstacles;
  for (const auto& child : layout.Children())
    if (const DynamicSource* obstacle = child->GetComponent<DynamicSource>())
      obstacles.push_back(obstacle);
  return obstacles;
}

}  // namespace salvo
