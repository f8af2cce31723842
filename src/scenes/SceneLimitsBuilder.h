#pragma once

#include "engine/scene/Scene.h"

namespace salvo {

class FieldGeometry;
class SceneLimitsView;

// Makes the field's boundary: the two side walls and the top, solid static boxes on the Wall
// layer at the faces of the field geometry, under one "SceneLimits" object switched by
// SceneLimitsView.
class SceneLimitsBuilder {
 public:
  static SceneLimitsView& Build(engine::Scene& scene, const FieldGeometry& geometry,
                                engine::Transform* parent = nullptr);
};

}  // namespace salvo
