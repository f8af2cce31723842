#pragma once

#include "content/BrickInStorage.h"
#include "content/BrickSource.h"
#include "content/BrickView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace salvo {

// Converts one brick between the layout object, the stored record and the placed view.
// Only MOVING bricks carry waypoints, speed and locks across; every other brick keeps the
// constructor values whatever its template holds.
class BrickMapper {
 public:
  static BrickInStorage MapToStorage(const BrickSource& brick);
  // `brick` is the template looked up for the record's kind.
  static BrickView MapToView(const engine::Template& brick, const BrickInStorage& brickInStorage);
};

}  // namespace salvo
