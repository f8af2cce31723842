#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "content/BrickInStorage.h"
#include "content/Vec3.h"
#include "engine/scene/Component.h"
#include "model/ENearParent.h"

namespace salvo {

class Configs;
class GameDatabaseController;
class LevelBricksMapper;

// Makes the generated levels of the catalogue build. A generated level is a chain of 50 to 79
// bricks taken from the random field (one brick per grid cell): each brick lies next to the one
// placed before it (above or below, diagonally, or one or two cells along the row) and never
// directly beside any brick already placed. Numbers run 1, 2, 3 ... along the chain (the first
// brick keeps its field number); a brick found by the fallback search gets 15.
//
// Two things keep a chain from stopping short of its drawn count. A chain that walks into a
// dead end (no free cell beside its last brick) goes on from the latest brick that still has
// one, so it branches instead of ending there; and a pass in which every free cell lost its
// draw is made again rather than skipped. A level is then shorter than its draw only when no
// placed brick has a free cell left: on the 11 x 14 shipped field that happens from about 66
// bricks on, since a row without side neighbours holds at most 6.
//
// Random draws come from a std::mt19937 of its own. It starts from a random seed, so every build
// makes a different set; SetSeed makes a build repeatable (the catalogue tool's --seed).
class LevelGeneratorManager : public engine::Component {
 public:
  static constexpr float TOLERANCE = 0.0001f;
  static constexpr int MIN_BRICKS = 50;
  static constexpr int MAX_BRICKS_EXCLUSIVE = 80;
  static constexpr int FALLBACK_TOUGHNESS = 15;
  // Passes a level may take per brick before it is left shorter.
  static constexpr int PASS_LIMIT_PER_BRICK = 20;

  LevelGeneratorManager();

  // The grid step is the settings' BlockSize.
  void Setup(const Configs* configs, GameDatabaseController* gameDatabaseController,
             LevelBricksMapper* levelBricksMapper);
  // The same with a grid step of its own (tests, tools without the settings).
  void Setup(float blockSize, GameDatabaseController* gameDatabaseController,
             LevelBricksMapper* levelBricksMapper);
  void SetSeed(std::uint32_t seed) { _random.seed(seed); }

  // Appends `amount` generated levels to the database's level list, with ids right after the
  // levels already there and no obstacles. Nothing for 0 or less.
  void SetupLevels(int amount);

  // One level's bricks from the given candidates (the random field in candidate order).
  std::vector<BrickInStorage> GetRandomBricks(int amount, std::vector<BrickInStorage> candidates);
  // The random field's bricks as fresh records, top row first and right to left in a row.
  std::vector<BrickInStorage> GetBricks() const;

  // An index in [0, amount - 1); about half the draws come from the first half.
  int GetRandomIndex(int amount);
  static ENearParent GetNearParentType(Vec3 centerPos, Vec3 newItemPos, float space, float radius);
  bool IsNearParentByPossibility(ENearParent nearParent);
  // False when a position sits directly left or right of `centerPos` in the same row.
  static bool IsHorizontalPositionsOpen(Vec3 centerPos, const std::vector<Vec3>& positions,
                                        float space, float radius);

  // A draw in [from, to); `from` when the range is empty.
  int Range(int from, int to);

 private:
  const Configs* _configs = nullptr;  // only its BlockSize is read
  float _blockSize;                   // the settings' default until a Setup gives the grid step
  GameDatabaseController* _gameDatabaseController = nullptr;
  LevelBricksMapper* _levelBricksMapper = nullptr;
  std::mt19937 _random;
};

}  // namespace salvo
