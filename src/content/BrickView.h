#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "content/BrickInStorage.h"
#include "content/Quat.h"
#include "content/Vec3.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "model/EBrickType.h"

namespace salvo {

// One brick ready to be placed: the template to copy and the values to give the copy.
// Templates are factories shared by every level, so the record's kind travels in `brickType`
// and the spawner sets it on the copy instead of on the shared template.
struct BrickView {
  const engine::Template* brick = nullptr;  // owned by the template table of the database
  EBrickType brickType = EBrickType::DEFAULT;
  Vec3 position;
  Quat rotation;
  int toughness = 0;
  std::optional<std::vector<Vec3>> waypoints;  // MOVING only
  float moveSpeed = BrickInStorage::DEFAULT_MOVE_SPEED;
  bool freezeX = false;
  bool freezeY = false;
  bool freezeZ = false;

  BrickView(const engine::Template* brickTemplate, Vec3 atPosition, Quat atRotation, int number)
      : brick(brickTemplate), position(atPosition), rotation(atRotation), toughness(number) {}

  void SetMovingValue(std::vector<Vec3> _waypoints, float _moveSpeed, bool _freezeX, bool _freezeY,
                      bool _freezeZ) {
    waypoints = std::move(_waypoints);
    moveSpeed = _moveSpeed;
    freezeX = _freezeX;
    freezeY = _freezeY;
    freezeZ = _freezeZ;
  }
};

}  // namespace salvo
