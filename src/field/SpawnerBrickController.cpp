/*
 * Turns a level's records into placed objects, a tick at a time. UpdateLevelBricks empties the
 * live lists, looks the level up and starts two separate counters, one for bricks and one for
 * obstacles, that read the same shared level data. Each tick handles one record; moving bricks are
 * collected on the way and set going together after the last one. The timer callbacks test their
 * reference to the controller first, so they do nothing once it is gone. Starting a level does not
 * stop an earlier spawn, so StopSpawnPrevLevelObjects belongs before it.
 */
#include "field/SpawnerBrickController.h"

#include "content/GameDatabaseController.h"
#include "engine/Engine.h"
#include "field/Brick.h"
#include "field/DynamicObject.h"
#include "field/Moving.h"
#include "services/RemoteConfigsManager.h"
#include "util/CoroutineManager.h"

namespace salvo {

namespace {

// The level whose obstacles a remote switch can take away.
constexpr int MILLS_LEVEL = 2;

}  // namespace

// The pointers are kept, not owned. The database and the coroutine manager are used without a null
// check, so Setup must come before any spawn. The other two may be null: without remote configs
// the obstacles stay on, and without a parent the layout positions are used as they are.
void SpawnerBrickController::Setup(GameDatabaseController* gameDatabaseController,
                                   const RemoteConfigsManager* remoteConfigsManager,
                                   CoroutineManager* coroutineManager, engine::Transform* bricks) {
  _gameDatabaseController = gameDatabaseController;
  _remoteConfigsManager = remoteConfigsManager;
  _coroutineManager = coroutineManager;
  _bricks = bricks;
}

void SpawnerBrickController::UpdateLevelBricks(int currentLevel, float time) {
  // Only the lists are emptied; nothing here destroys the objects they referred to.
  _levelBricks = {};
  _dynamicObjects = {};
  std::optional<LevelBricksView> view = _gameDatabaseController->GetLevelBricks(currentLevel);
  // A level number past the catalogue places nothing (the catalogue is checked at start).
  if (!view) return;
  // Shared by both spawns: the records hold the template pointers the copies are made from.
  auto level = std::make_shared<const LevelBricksView>(std::move(*view));
  _initLevelsBricksCoroutine = InitLevelsBricks(level, time);
  // Obstacles are left out only if all three hold: this level, a config manager present, and its
  // switch off.
  const bool millsOff = currentLevel == MILLS_LEVEL && _remoteConfigsManager &&
                        !_remoteConfigsManager->IsMillsLevel2();
  if (!millsOff) _initLevelsDynamicObjectsCoroutine = InitLevelsDynamicObjects(level, time);
}

void SpawnerBrickController::StopSpawnPrevLevelObjects() {
  if (_initLevelsBricksCoroutine) _coroutineManager->Stop(_initLevelsBricksCoroutine);
  if (_initLevelsDynamicObjectsCoroutine)
    _coroutineManager->Stop(_initLevelsDynamicObjectsCoroutine);
  // Cleared so that a repeated call finds nothing to stop.
  _initLevelsBricksCoroutine = {};
  _initLevelsDynamicObjectsCoroutine = {};
}

void SpawnerBrickController::ActiveBricksCollider() {
  SetBricksActive(true);
}

void SpawnerBrickController::DisableBricksCollider() {
  SetBricksActive(false);
}

// Reaches the bricks placed so far; one spawned later does not get this state. References whose
// brick is gone are skipped.
void SpawnerBrickController::SetBricksActive(bool active) {
  for (const engine::Ref<Brick>& brick : _levelBricks)
    if (brick) brick->SetIsBricksActive(active);
}

engine::RoutineHandle SpawnerBrickController::InitLevelsBricks(
    std::shared_ptr<const LevelBricksView> level, float time) {
  OnStartSpawnedBricks.Invoke();
  // The index and the list of moving bricks are shared because the ticks run after this function
  // has returned and must all see the same values.
  auto next = std::make_shared<size_t>(0);
  auto movingBricks = std::make_shared<std::vector<MovingPair>>();
  engine::Ref<SpawnerBrickController> self(this);
  return _coroutineManager->SetCounterTimer(
      time, static_cast<int>(level->bricks.size()), [self, level, next, movingBricks] {
        if (!self) return;
        const size_t index = (*next)++;
        self->SpawnBrick(*level, index, *movingBricks);
        // Only the last tick gets past this line: with 3 bricks the ticks see index 0, 1 and 2,
        // and 2 + 1 equals the size.
        if (index + 1 != level->bricks.size()) return;
        self->_coroutineManager->SetTimeout(FINISH_DELAY, [self, level, movingBricks] {
          if (!self) return;
          self->StartMovingBricks(*level, *movingBricks);
          self->OnFinishSpawnedBricks.Invoke();
        });
      });
}

void SpawnerBrickController::SpawnBrick(const LevelBricksView& level, size_t index,
                                        std::vector<MovingPair>& movingBricks) {
  const BrickView& record = level.bricks[index];
  // A record without a template still uses up its tick, since the caller has already advanced the
  // index, so the finish is reached all the same.
  if (!record.brick) return;
  const float degrees = record.rotation.ZDegrees();
  // Made unturned so that the number can be set upright first; the brick is turned after.
  engine::GameObject& object = record.brick->Instantiate(
      scene(), OnField({record.position.x, record.position.y}), 0.0f, _bricks);
  Brick* brick = object.GetComponent<Brick>();
  if (!brick) {
    scene().Destroy(&object);
    return;
  }
  brick->SetBrickType(record.brickType);
  brick->Toughness = record.toughness;
  object.transform().SetLocalScale({START_SCALE, START_SCALE});
  // For a brick turned by 30 degrees the text is set to -30 first, and turning the brick by 30
  // brings it back to 0.
  if (engine::TextRenderer* text = brick->Text()) text->transform().SetRotation(-degrees);
  object.transform().SetRotation(degrees);

  // Subscribers as they are now: later ones do not hear this brick.
  brick->OnBallHit.CopyFrom(OnBallHit);
  brick->OnBrickDestroyed.CopyFrom(OnBrickDestroyed);
  brick->OnChangeWarningDistanceState.CopyFrom(OnChangeWarningDistanceState);
  brick->OnBrickHitBottom.CopyFrom(OnBrickHitBottom);
  brick->Setup(record.toughness);

  engine::Tweens& tweens = engine().tweens;
  // Grows from 0.1 to 1.0 in 0.3 s, then shrinks to 0.7715 in 0.4 s. These 0.7 s fit into
  // FINISH_DELAY, so the last brick too can settle before the moving ones start.
  tweens.Sequence()
      .Append(tweens.Scale(object.transform(), GROW_SCALE, GROW_TIME))
      .Append(tweens.Scale(object.transform(), REST_SCALE, SETTLE_TIME));

  // The record index is stored because a brick's place in _levelBricks can differ from it: if
  // record 0 has no template, the brick of record 1 comes first in the list.
  if (brick->BrickType() == EBrickType::MOVING) movingBricks.push_back({brick, index});
  _levelBricks.emplace_back(brick);
}

void SpawnerBrickController::StartMovingBricks(const LevelBricksView& level,
                                               const std::vector<MovingPair>& movingBricks) {
  for (const MovingPair& pair : movingBricks) {
    // The brick may have been destroyed between its spawn and the end of the delay.
    if (!pair.brick) continue;
    Moving* moving = pair.brick->Moving();
    if (!moving) continue;  // a MOVING template without its motion part: content error
    const BrickView& record = level.bricks[pair.record];
    // Each spawn walks its own copy of the path, so replaying the level starts it afresh.
    moving->SetMovingValue(record.waypoints.value_or(std::vector<Vec3>{}), record.moveSpeed,
                           record.freezeX, record.freezeY, record.freezeZ);
  }
}

engine::RoutineHandle SpawnerBrickController::InitLevelsDynamicObjects(
    std::shared_ptr<const LevelBricksView> level, float time) {
  // The empty handle tells StopSpawnPrevLevelObjects that there is no obstacle spawn to stop.
  if (!level->dynamics || level->dynamics->empty()) return {};
  auto next = std::make_shared<size_t>(0);
  engine::Ref<SpawnerBrickController> self(this);
  return _coroutineManager->SetCounterTimer(time, static_cast<int>(level->dynamics->size()),
                                            [self, level, next] {
                                              if (self) self->SpawnDynamicObject(*level, (*next)++);
                                            });
}

// Unlike a brick, an obstacle is made already turned, as it has no number to keep upright, and it
// appears without a scale-in.
void SpawnerBrickController::SpawnDynamicObject(const LevelBricksView& level, size_t index) {
  const DynamicView& record = (*level.dynamics)[index];
  if (!record.dynamicObject) return;
  engine::GameObject& object =
      record.dynamicObject->Instantiate(scene(), OnField({record.position.x, record.position.y}),
                                        record.rotation.ZDegrees(), _bricks);
  DynamicObject* obstacle = object.GetComponent<DynamicObject>();
  if (!obstacle) return;
  obstacle->SetSpeed(record.speed);
  // The layout's turning direction, as the designer set it.
  obstacle->SetRight(record.right);
  _dynamicObjects.emplace_back(obstacle);
}

}  // namespace salvo
