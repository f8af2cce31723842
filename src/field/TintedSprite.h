#pragma once

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace salvo {

// A sprite and the colour it is drawn with. The atlas holds one white rounded brick, so a brick
// style's "sprite" is that shape in the style's colour.
struct TintedSprite {
  const engine::Sprite* sprite = nullptr;
  engine::Color color = engine::Color::White();

  bool operator==(const TintedSprite&) const = default;
};

}  // namespace salvo
