#pragma once

#include <vector>

#include "content/Configs.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "field/BallData.h"

namespace salvo {

// The ball and the aim dots as the scene uses them: their looks per ball type, body
// settings, trail and sorting. Flat style on the dark field: white balls, dark balls with a
// light rim, orange bomb balls.
class BallTemplates {
 public:
  // Sorting orders of what these templates draw.
  static constexpr int DOT_ORDER = 8;
  static constexpr int TRAIL_ORDER = 9;
  static constexpr int BALL_ORDER = 10;

  // One entry per ball type; the collider radius is the settings' ball radius.
  static std::vector<BallData> BallLooks(engine::Graphics& graphics, const Configs& configs);
  // The same looks a little softer, for the dots of the aim line.
  static std::vector<BallData> DotLooks(engine::Graphics& graphics);

  // A flying ball: tag "ball", layer Ball, dynamic body without gravity, bouncy frictionless
  // circle, short trail, removed if it ever leaves the field.
  static engine::Template Ball(engine::Graphics& graphics, const Configs& configs);
  // An ordinary dot of the aim line, and the larger one marking the reflection.
  static engine::Template PathDot(engine::Graphics& graphics);
  static engine::Template CenterPathDot(engine::Graphics& graphics);
};

}  // namespace salvo
