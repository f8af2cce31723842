#pragma once

#include "content/Quat.h"
#include "content/Vec3.h"
#include "model/EDynamicType.h"

namespace salvo {

// One obstacle of a stored level as plain data.
struct DynamicInStorage {
  EDynamicType dynamicType = EDynamicType::MILL;
  Vec3 position;
  Quat rotation;
  float speed = 0.0f;  // turning rate, degrees per second about z
  bool right = false;  // true turns towards larger z angles

  DynamicInStorage(EDynamicType type, float turnSpeed, bool turnsRight, Vec3 atPosition,
                   Quat atRotation)
      : dynamicType(type),
        position(atPosition),
        rotation(atRotation),
        speed(turnSpeed),
        right(turnsRight) {}

  bool operator==(const DynamicInStorage&) const = default;
};

}  // namespace salvo
