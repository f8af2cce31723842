#pragma once

#include <vector>

#include "content/Vec3.h"

namespace salvo {

// What the level capture reads from the motion part of a MOVING brick. The field's `Moving`
// component implements it with its own properties.
class MovingSource {
 public:
  virtual ~MovingSource() = default;

  // The path in the brick's parent coordinates.
  virtual std::vector<Vec3> Waypoints() const = 0;
  virtual float MoveSpeed() const = 0;
  virtual bool FreezeX() const = 0;
  virtual bool FreezeY() const = 0;
  virtual bool FreezeZ() const = 0;
};

}  // namespace salvo
