#pragma once

#include "content/DynamicInStorage.h"
#include "content/DynamicSource.h"
#include "content/DynamicView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace salvo {

// Converts one obstacle between the layout object, the stored record and the placed view.
class DynamicMapper {
 public:
  static DynamicInStorage MapToStorage(const DynamicSource& dynamicObject);
  // `dynamicObject` is the template looked up for the record's kind.
  static DynamicView MapToView(const engine::Template& dynamicObject,
                               const DynamicInStorage& dynamicInStorage);
};

}  // namespace salvo
