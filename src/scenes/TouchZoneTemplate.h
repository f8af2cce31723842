#pragma once

#include <vector>

#include "content/Configs.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "field/CannonData.h"

namespace salvo {

// The touch zone as the game screen creates it: the area that takes the drags, the cannon
// that slides and turns (with its muzzle and the ray source turning with it), the balls-left
// label and the aim preview with its dots.
class TouchZoneTemplate {
 public:
  static constexpr int CANNON_ORDER = 12;
  static constexpr int LABEL_ORDER = 13;

  // The cannon's look for each ECannon.
  static std::vector<CannonData> CannonLooks(engine::Graphics& graphics);
  // `configs` must outlive every copy made from the template.
  static engine::Template Make(engine::Graphics& graphics, const Configs& configs);
};

}  // namespace salvo
