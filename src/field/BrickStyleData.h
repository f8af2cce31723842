#pragma once

#include "engine/core/Math.h"
#include "field/Material.h"
#include "field/TintedSprite.h"

namespace salvo {

// One look of a brick, picked by its number.
struct BrickStyleData {
  TintedSprite defaultSprite;      // body at rest
  TintedSprite interactionSprite;  // body during the hit flash
  Material material;               // given to the brick's particle systems
  engine::Color textColor = engine::Color::White();

  bool operator==(const BrickStyleData&) const = default;
};

}  // namespace salvo
