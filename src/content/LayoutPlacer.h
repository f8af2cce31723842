#pragma once

#include "content/LayoutBrick.h"
#include "content/LayoutObstacle.h"
#include "engine/scene/GameObject.h"

namespace salvo {

// Puts the pieces of a layout file under a layout object: copies the brick or obstacle template
// of the kind as a child of `layoutRoot`, at the piece's position and rotation, and gives it the
// piece's number, path, speed and locks. The play field implements it with its real templates.
class LayoutPlacer {
 public:
  virtual ~LayoutPlacer() = default;
  virtual void PlaceBrick(engine::GameObject& layoutRoot, const LayoutBrick& brick) const = 0;
  virtual void PlaceObstacle(engine::GameObject& layoutRoot,
                             const LayoutObstacle& obstacle) const = 0;
};

}  // namespace salvo
