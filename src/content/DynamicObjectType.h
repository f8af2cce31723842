#pragma once

#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "model/EDynamicType.h"

namespace salvo {

// One row of the obstacle template table.
struct DynamicObjectType {
  EDynamicType dynamicType = EDynamicType::MILL;
  engine::Template dynamicObject;
};

}  // namespace salvo
