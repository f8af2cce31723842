#pragma once

#include <string>

#include "content/LayoutPlacer.h"
#include "content/LevelLayout.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace salvo {

// Makes the layout object of a layout file: a root whose direct children are the bricks (in
// file order) and then the obstacles, placed by `placer`, which must outlive the template.
class LevelLayoutTemplate {
 public:
  static engine::Template Make(std::string name, LevelLayout layout, const LayoutPlacer& placer) {
    return engine::Template(std::move(name),
                            [layout = std::move(layout), &placer](engine::GameObject& root) {
                              for (const LayoutBrick& brick : layout.bricks)
                                placer.PlaceBrick(root, brick);
                              for (const LayoutObstacle& obstacle : layout.obstacles)
                                placer.PlaceObstacle(root, obstacle);
                            });
  }
};

}  // namespace salvo
