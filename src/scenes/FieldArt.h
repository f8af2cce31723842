#pragma once

#include <string>

namespace engine {
class Graphics;
struct Sprite;
}  // namespace engine

namespace salvo {

// The play field's own pictures, drawn here in code and added to the sprite atlas: one brick
// face for each of the fifteen number bands, in its band's colour with a pattern of its own so
// that neighbouring bands tell apart at a glance. Drawn once per run, added once per atlas.
class FieldArt {
 public:
  static constexpr int BRICK_FACES = 15;
  static constexpr int BRICK_FACE_TEXELS = 96;

  // The face of band `band` (0: 9 or less, ..., 14: 140 and more), added on first use.
  static const engine::Sprite* BrickFace(engine::Graphics& graphics, int band);
  static std::string BrickFaceName(int band);
};

}  // namespace salvo
