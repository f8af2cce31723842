#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "content/Quat.h"
#include "content/Vec3.h"
#include "model/EBrickType.h"

namespace salvo {

// One brick of a stored level as plain data. The waypoints, speed and axis locks mean something
// only for MOVING bricks; every other brick keeps the constructor values.
struct BrickInStorage {
  static constexpr float DEFAULT_MOVE_SPEED = 5.0f;

  EBrickType brickType = EBrickType::DEFAULT;
  Vec3 position;      // world position of the centre as captured
  Quat rotation;      // world rotation as captured
  int toughness = 0;  // the brick's number: hits needed to break it
  // The path of a MOVING brick in its parent's coordinates; absent for every other brick.
  std::optional<std::vector<Vec3>> waypoints;
  float moveSpeed = DEFAULT_MOVE_SPEED;
  bool freezeX = false;
  bool freezeY = false;
  bool freezeZ = false;

  BrickInStorage(EBrickType type, Vec3 atPosition, Quat atRotation, int number)
      : brickType(type), position(atPosition), rotation(atRotation), toughness(number) {}

  void SetMovingValue(std::vector<Vec3> _waypoints, float _moveSpeed, bool _freezeX, bool _freezeY,
                      bool _freezeZ) {
    waypoints = std::move(_waypoints);
    moveSpeed = _moveSpeed;
    freezeX = _freezeX;
    freezeY = _freezeY;
    freezeZ = _freezeZ;
  }

  bool operator==(const BrickInStorage&) const = default;
};

}  // namespace salvo
