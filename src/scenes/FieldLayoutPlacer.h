#pragma once

#include "content/LayoutPlacer.h"
#include "scenes/BrickTemplates.h"
#include "scenes/ObstacleTemplates.h"

namespace salvo {

// Places the pieces of a layout file with the field's real templates, so the catalogue build
// captures exactly what the game spawns. Both template tables must outlive the placer.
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
