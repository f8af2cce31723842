#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "model/EDynamicType.h"

namespace salvo {

// One row of the obstacle template table.
struct DynamicObjectType {
  EDynamicType dynamicType = EDynamicType::MILL;
  engine::Template dynamicObject;
};

}  // namespace salvo
