#pragma once

#include <memory>
#include <vector>

#include "content/DynamicObjectType.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "model/EDynamicType.h"

namespace engine {
class Graphics;
}

namespace salvo {

// Builds the obstacle templates, one per EDynamicType, sized in cells of the block size:
//   MILL / SMALL_MILL        a cross of two blades turned by DynamicObject (kinematic body)
//   SPINNER                  a single bar turned by DynamicObject
//   PHYSIC_SPINNER / SMALL_  a bar on a HingeJoint2D that balls push round (dynamic body)
// Every obstacle is on the Obstacle layer with solid colliders and a DynamicObject.
class ObstacleTemplates {
 public:
  ObstacleTemplates(engine::Graphics& graphics, float blockSize);

  engine::Template Make(EDynamicType dynamicType) const;
  std::vector<DynamicObjectType> Table() const;

  // Length of a blade (tip to tip) in world units.
  float BladeLength(EDynamicType dynamicType) const;

  // What every template of this table shares (sprites, sizes).
  struct Data;

 private:
  std::shared_ptr<Data> _data;
};

}  // namespace salvo
