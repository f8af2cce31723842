#pragma once

#include <vector>

#include "content/BrickType.h"
#include "content/DynamicObjectType.h"
#include "content/LayoutPlacer.h"

namespace salvo {

// Places layout pieces with the play field's own templates (BrickTemplates, ObstacleTemplates):
// a copy of the kind's template under the layout root, at the piece's place and angle, with its
// number, its path, speed and locks (moving bricks), and its turning speed and direction.
class FieldLayoutPlacer : public LayoutPlacer {
 public:
  FieldLayoutPlacer(std::vector<BrickType> brickTypes,
                    std::vector<DynamicObjectType> dynamicObjectTypes)
      : brickTypes_(std::move(brickTypes)), dynamicObjectTypes_(std::move(dynamicObjectTypes)) {}

  // A kind without a template row places nothing; the catalogue build checks kinds first.
  void PlaceBrick(engine::GameObject& layoutRoot, const LayoutBrick& brick) const override;
  void PlaceObstacle(engine::GameObject& layoutRoot, const LayoutObstacle& obstacle) const override;

 private:
  std::vector<BrickType> brickTypes_;
  std::vector<DynamicObjectType> dynamicObjectTypes_;
};

}  // namespace salvo
