#pragma once

#include "content/Vec3.h"
#include "model/EDynamicType.h"

namespace salvo {

// One obstacle of a hand-made layout file.
struct LayoutObstacle {
  EDynamicType kind = EDynamicType::MILL;
  float column = 0.0f;  // grid cells, fractions allowed
  float row = 0.0f;
  Vec3 position;          // world centre
  float rotation = 0.0f;  // starting angle, degrees
  float speed = 5.0f;     // degrees per second
  bool right = true;
};

}  // namespace salvo
