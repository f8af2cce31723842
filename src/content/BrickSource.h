#pragma once

#include "content/MovingSource.h"
#include "engine/scene/Transform.h"
#include "model/EBrickType.h"

namespace salvo {

// What the level capture reads from a brick placed in a layout. The field's `Brick` component
// implements it (class Brick : public engine::Component, public BrickSource), so the capture
// finds bricks among a layout's children with GetComponent<BrickSource>() and never needs the
// field's headers. Capture reads it only; nothing here changes the brick.
class BrickSource {
 public:
  virtual ~BrickSource() = default;

  virtual EBrickType BrickType() const = 0;
  // The brick's number (`Toughness`); named apart because Brick keeps it as a public field.
  virtual int CapturedToughness() const = 0;
  // The brick's own transform: its world position and rotation are captured.
  virtual const engine::Transform& CapturedTransform() const = 0;
  // The motion part; null when the brick has none. Read only for MOVING bricks.
  virtual const MovingSource* CapturedMoving() const = 0;
};

}  // namespace salvo
