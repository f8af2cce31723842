#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "model/EBrickType.h"

namespace salvo {

class Brick;
class DynamicObject;

// The rules by which special bricks break their neighbours, and the clearing of a level.
//
// A row (column) is every live brick whose y (x) lies within ROW_TOLERANCE of the centre; a
// radius reaches every brick whose centre lies within radius + OVERSIGHT. Each rule first
// collects its bricks, then breaks them in list order. Breaking reports at once, so the
// mediator removes the brick and applies its own rule before the next one is broken: chains
// run depth first. A brick that is already breaking ignores the call and reports nothing more.
class BricksController : public engine::Component {
 public:
  static constexpr float OVERSIGHT = 0.01f;
  static constexpr float ANIMATION_DESTROY = 0.5f;
  // How far off a row or column a brick may sit and still be broken with it.
  static constexpr float ROW_TOLERANCE = 0.1f;

  BricksController();

  // Applies the rule of `brick`'s kind; `levelBricks` is the live list without `brick`.
  void OnBrickDestroy(const std::vector<engine::Ref<Brick>>& levelBricks, Brick* brick,
                      float blockSize);
  // Breaks every brick within `radius` + OVERSIGHT of `centerObject` (also the bomb ball's).
  void DestroyBricksInRadius(const std::vector<engine::Ref<Brick>>& levelBricks,
                             const engine::Transform& centerObject, float radius);
  // Destroys the previous level's bricks and obstacles outright (no effect, no event) and
  // empties both lists.
  void DestroyPrevLevelObjects(std::vector<engine::Ref<Brick>>& levelBricks,
                               std::vector<engine::Ref<DynamicObject>>& dynamicObjects);

  // Kinds whose break shakes the phone.
  const std::vector<EBrickType>& ExplosionBrickTypes() const { return _explosionBrickTypes; }

 private:
  void DestroyRow(const std::vector<engine::Ref<Brick>>& levelBricks, const Brick& center);
  void DestroyColumn(const std::vector<engine::Ref<Brick>>& levelBricks, const Brick& center);

  std::vector<EBrickType> _explosionBrickTypes;
};

}  // namespace salvo
