/*
 * Spreads the break of a special brick to other bricks and clears the field between levels.
 * OnBrickDestroy chooses a rule by brick type, and each rule passes Collect its own position test,
 * then breaks what comes back. The controller stores no bricks: callers hand in their list, which
 * may change while a rule is running.
 */
#include "field/BricksController.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "field/Brick.h"
#include "field/DynamicObject.h"

namespace salvo {

namespace {

// The bricks whose position passes `matches`, collected before any of them is broken: breaking
// one changes the live list under us.
template <class Matches>
std::vector<engine::Ref<Brick>> Collect(const std::vector<engine::Ref<Brick>>& levelBricks,
                                        Matches&& matches) {
  // Copies the references, so later changes to the live list cannot disturb the caller's loop. An
  // entry can still go empty during a chain, which is why callers test each one again.
  std::vector<engine::Ref<Brick>> collected;
  for (const engine::Ref<Brick>& brick : levelBricks)
    if (brick && matches(brick->transform().Position())) collected.push_back(brick);
  return collected;
}

}  // namespace

// OnBrickDestroy does not read this list, so a new exploding kind needs an entry here and a case
// there.
BricksController::BricksController()
    : _explosionBrickTypes{EBrickType::EXPLOSION_HORIZONTAL_AND_VERTICAL,
                           EBrickType::EXPLOSION_VERTICAL, EBrickType::EXPLOSION_HORIZONTAL,
                           EBrickType::EXPLOSION_CIRCLE_R1} {}

void BricksController::OnBrickDestroy(const std::vector<engine::Ref<Brick>>& levelBricks,
                                      Brick* brick, float blockSize) {
  if (!brick) return;
  switch (brick->BrickType()) {
    case EBrickType::EXPLOSION_HORIZONTAL:
      DestroyRow(levelBricks, *brick);
      break;
    case EBrickType::EXPLOSION_VERTICAL:
      DestroyColumn(levelBricks, *brick);
      break;
    case EBrickType::EXPLOSION_HORIZONTAL_AND_VERTICAL:
      DestroyRow(levelBricks, *brick);
      // Collected after the row's chains have run, from the live list as they left it.
      DestroyColumn(levelBricks, *brick);
      break;
    case EBrickType::EXPLOSION_CIRCLE_R1:
      DestroyBricksInRadius(levelBricks, brick->transform(), blockSize);
      break;
    // Other kinds break alone.
    default:
      break;
  }
}

void BricksController::DestroyRow(const std::vector<engine::Ref<Brick>>& levelBricks,
                                  const Brick& center) {
  // Taken by value before anything breaks. With y at 2.0, a brick at 1.95 goes and one at 1.85
  // stays.
  const float y = center.transform().Position().y;
  for (const engine::Ref<Brick>& brick :
       Collect(levelBricks, [y](engine::Vec2 p) { return std::fabs(p.y - y) <= ROW_TOLERANCE; }))
    if (brick) brick->PlayAnimationDestroy(ANIMATION_DESTROY);
}

void BricksController::DestroyColumn(const std::vector<engine::Ref<Brick>>& levelBricks,
                                     const Brick& center) {
  const float x = center.transform().Position().x;
  for (const engine::Ref<Brick>& brick :
       Collect(levelBricks, [x](engine::Vec2 p) { return std::fabs(p.x - x) <= ROW_TOLERANCE; }))
    if (brick) brick->PlayAnimationDestroy(ANIMATION_DESTROY);
}

void BricksController::DestroyBricksInRadius(const std::vector<engine::Ref<Brick>>& levelBricks,
                                             const engine::Transform& centerObject, float radius) {
  const engine::Vec2 center = centerObject.Position();
  // The margin absorbs float rounding. With radius 1 the reach is 1.01: a neighbour at distance 1
  // breaks, a diagonal one at about 1.41 does not.
  const float reach = radius + OVERSIGHT;
  // The field is flat: the 3-D distance is the distance in the plane.
  for (const engine::Ref<Brick>& brick : Collect(levelBricks, [center, reach](engine::Vec2 p) {
         return engine::Vec2::Distance(p, center) <= reach;
       }))
    if (brick) brick->PlayDestroy();
}

void BricksController::DestroyPrevLevelObjects(
    std::vector<engine::Ref<Brick>>& levelBricks,
    std::vector<engine::Ref<DynamicObject>>& dynamicObjects) {
  // Bypasses the bricks' own break calls, so special bricks set off no chains here.
  for (const engine::Ref<Brick>& brick : levelBricks)
    if (brick) brick->scene().Destroy(&brick->gameObject());
  levelBricks.clear();
  for (const engine::Ref<DynamicObject>& obstacle : dynamicObjects)
    if (obstacle) obstacle->scene().Destroy(&obstacle->gameObject());
  dynamicObjects.clear();
}

}  // namespace salvo
