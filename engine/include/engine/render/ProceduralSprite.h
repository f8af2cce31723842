#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/AtlasPage.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

// A sprite drawn in code, handed to the atlas to be packed with the others (the engine's own
// shapes, and whatever pictures a game draws for itself).
struct ProceduralSprite {
  std::string name;
  AtlasPage image;
  // Nine-slice borders in texels (left, bottom, right, top).
  float border[4] = {0, 0, 0, 0};
  Vec2 pixelSize{0, 0};  // region used, when smaller than the image (the white block)
  float pixelsPerUnit = SpriteAtlas::kPixelsPerUnit;
  bool solid = false;
  bool round = false;
};

}  // namespace engine
