#pragma once

#include "content/LayoutPlacer.h"
#include "scenes/BrickTemplates.h"
#include "scenes/ObstacleTemplates.h"

namespace salvo {

// Places a layout file's bricks and obstacles with the play field's real templates, the way
// the brick spawner leaves them once they have appeared: at rest scale, with their numbers,
// moving bricks on their paths, obstacles turning. Bricks still need Setup(Toughness) once
// they are awake (it starts their markers' animations). The templates must outlive the placer.
class FieldLayoutPlacer : public LayoutPlacer {
 public:
  FieldLayoutPlacer(const BrickTemplates& bricks, const ObstacleTemplates& obstacles)
      : _bricks(bricks), _obstacles(obstacles) {}

  void PlaceBrick(engine::GameObject& layoutRoot, const LayoutBrick& brick) const override;
  void PlaceObstacle(engine::GameObject& layoutRoot, const LayoutObstacle& obstacle) const override;

 private:
  const BrickTemplates& _bricks;
  const ObstacleTemplates& _obstacles;
};

}  // namespace salvo
