#pragma once

#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace salvo {

// Settings asset that names the touch zone template.
class TouchZoneDatabase {
 public:
  const engine::Template& TouchZoneView() const { return _touchZoneView; }
  void SetTouchZoneView(engine::Template view) { _touchZoneView = std::move(view); }

 private:
  engine::Template _touchZoneView;
};

}  // namespace salvo
