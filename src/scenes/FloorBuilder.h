#pragma once

#include "engine/render/Graphics.h"
#include "engine/scene/Scene.h"
#include "model/FieldGeometry.h"

namespace salvo {

// The bottom panel's look: a floor the cannon stands on. A curb of tiles under a bright edge
// (the line balls come back to), a faint glow above it, and a deep fill below that reaches
// past the bottom of the view however far the panel rises. The floor is drawn over the balls
// (under the cannon): a ball that a physics step carries past the line before its contact
// arrives stays out of sight for that frame instead of showing inside the floor.
class FloorBuilder {
 public:
  static constexpr int FLOOR_ORDER = 11;
  static constexpr float EDGE_WIDTH = 0.03f;
  static constexpr float CURB_DEPTH = 0.14f;
  static constexpr float GLOW_HEIGHT = 0.2f;

  // Draws under `panel` (its origin is the floor line); `width` is the full width of the
  // panel, `glowOrder` the order of the glow over the line, under everything that plays.
  static void Build(engine::Scene& scene, engine::Graphics& graphics, engine::GameObject& panel,
                    const FieldGeometry& geometry, float width, int glowOrder);
};

}  // namespace salvo
