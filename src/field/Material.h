#pragma once

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {
class ParticleSystem;
}

namespace salvo {

// How a brick's particles look: the tint they start with (fading out to transparent) and,
// optionally, the particle sprite. Each brick style has one, so bursts match the brick colour.
struct Material {
  engine::Color color = engine::Color::White();
  const engine::Sprite* sprite = nullptr;  // null: keep the system's own sprite

  bool operator==(const Material&) const = default;

  // Gives `system` this look.
  void ApplyTo(engine::ParticleSystem& system) const;
};

}  // namespace salvo
