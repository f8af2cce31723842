#pragma once

#include "content/Quat.h"
#include "content/Vec3.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace salvo {

// One obstacle ready to be placed: its template and the values to give the copy.
struct DynamicView {
  const engine::Template* dynamicObject = nullptr;  // owned by the database's template table
  Vec3 position;
  Quat rotation;
  float speed = 0.0f;
  bool right = false;

  DynamicView(const engine::Template* obstacleTemplate, float turnSpeed, bool turnsRight,
              Vec3 atPosition, Quat atRotation)
      : dynamicObject(obstacleTemplate),
        position(atPosition),
        rotation(atRotation),
        speed(turnSpeed),
        right(turnsRight) {}
};

}  // namespace salvo
