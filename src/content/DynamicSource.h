#pragma once

#include "engine/scene/Transform.h"
#include "model/EDynamicType.h"

namespace salvo {

// What the level capture reads from an obstacle placed in a layout. The field's
// `DynamicObject` component implements it with its own properties.
class DynamicSource {
 public:
  virtual ~DynamicSource() = default;

  virtual EDynamicType DynamicType() const = 0;
  virtual float Speed() const = 0;  // degrees per second about z
  virtual bool Right() const = 0;   // true turns towards larger angles
  virtual const engine::Transform& CapturedTransform() const = 0;
};

}  // namespace salvo
