#pragma once

#include <memory>
#include <vector>

#include "content/LevelBricksView.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "model/ELostVariant.h"

namespace salvo {

class Ball;
class Brick;
class CoroutineManager;
class DynamicObject;
class GameDatabaseController;
class RemoteConfigsManager;

// Places a level's bricks and obstacles from its records, one every `time` seconds with a
// small scale-in, keeps the live lists of both, hands every new brick the subscribers of its
// own events, and switches ball counting on and off for all bricks at once.
//
// Bricks: OnStartSpawnedBricks first; brick k appears k x time after the call; one second
// after the last one the moving bricks are set going and OnFinishSpawnedBricks is raised.
// Obstacles are placed alongside at the same pace (not on level 2 while "is_mills_level_2" is
// off). A level without brick records places nothing and never finishes.
class SpawnerBrickController : public engine::Component {
 public:
  // New bricks start this small, grow to full size, then settle at their resting size.
  static constexpr float START_SCALE = 0.1f;
  static constexpr float GROW_SCALE = 1.0f;
  static constexpr float GROW_TIME = 0.3f;
  static constexpr float REST_SCALE = 0.7715f;
  static constexpr float SETTLE_TIME = 0.4f;
  // From the last brick to the moving bricks starting and the spawn being reported finished.
  static constexpr float FINISH_DELAY = 1.0f;

  engine::Event<Brick*, Ball*> OnBallHit;
  engine::Event<Brick*> OnBrickDestroyed;
  engine::Event<bool> OnChangeWarningDistanceState;
  engine::Event<> OnStartSpawnedBricks;
  engine::Event<> OnFinishSpawnedBricks;
  engine::Event<ELostVariant> OnBrickHitBottom;

  // Scene wiring.
  void Setup(GameDatabaseController* gameDatabaseController,
             const RemoteConfigsManager* remoteConfigsManager, CoroutineManager* coroutineManager,
             engine::Transform* bricks);

  // Starts building level `currentLevel`, one object every `time` seconds.
  void UpdateLevelBricks(int currentLevel, float time);
  // Stops both spawns if running; what is placed stays.
  void StopSpawnPrevLevelObjects();
  // Whether ball contacts count, for every live brick.
  void ActiveBricksCollider();
  void DisableBricksCollider();

  // The live bricks in spawn order; the mediator removes broken ones itself.
  std::vector<engine::Ref<Brick>>& LevelBricks() { return _levelBricks; }
  std::vector<engine::Ref<DynamicObject>>& DynamicObjects() { return _dynamicObjects; }
  int LevelBricksCount() const { return static_cast<int>(_levelBricks.size()); }

 private:
  // A placed moving brick and the record it waits to be started with.
  struct MovingPair {
    engine::Ref<Brick> brick;
    size_t record;
  };

  engine::RoutineHandle InitLevelsBricks(std::shared_ptr<const LevelBricksView> level, float time);
  engine::RoutineHandle InitLevelsDynamicObjects(std::shared_ptr<const LevelBricksView> level,
                                                 float time);
  void SpawnBrick(const LevelBricksView& level, size_t index,
                  std::vector<MovingPair>& movingBricks);
  void StartMovingBricks(const LevelBricksView& level, const std::vector<MovingPair>& movingBricks);
  void SpawnDynamicObject(const LevelBricksView& level, size_t index);
  void SetBricksActive(bool active);
  // Layout positions are on the field's grid, which moves with the field's top panel.
  engine::Vec2 OnField(engine::Vec2 layout) const {
    return _bricks ? _bricks->TransformPoint(layout) : layout;
  }

  GameDatabaseController* _gameDatabaseController = nullptr;
  const RemoteConfigsManager* _remoteConfigsManager = nullptr;
  CoroutineManager* _coroutineManager = nullptr;
  engine::Transform* _bricks = nullptr;
  engine::RoutineHandle _initLevelsBricksCoroutine;
  engine::RoutineHandle _initLevelsDynamicObjectsCoroutine;
  std::vector<engine::Ref<Brick>> _levelBricks;
  std::vector<engine::Ref<DynamicObject>> _dynamicObjects;
};

}  // namespace salvo
