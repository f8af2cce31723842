#pragma once

#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "model/FieldGeometry.h"

namespace salvo {

// The bottom panel's look: a floor the cannon stands on. A curb of tiles under a bright edge
// (the line balls come back to), a faint glow above it, and a deep fill below that reaches
// past the bottom of the view however far the panel rises.
class FloorBuilder {
 public:
  static constexpr float EDGE_WIDTH = 0.03f;
  static constexpr float CURB_DEPTH = 0.14f;
  static constexpr float GLOW_HEIGHT = 0.2f;

  // Draws under `panel` (its origin is the floor line) at `panelOrder`, the edge at
  // `edgeOrder`; `width` is the full width of the panel.
  static void Build(engine::Scene& scene, engine::Graphics& graphics, engine::GameObject& panel,
                    const FieldGeometry& geometry, float width, int panelOrder, int edgeOrder);
};

}  // namespace salvo
