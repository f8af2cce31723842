#pragma once

namespace engine {
class Graphics;
}

namespace salvo {

// The game's own icons (the abilities' bomb, divide and recall, the rate screen's heart, the
// levels' lock, the share button), drawn once into the engine's atlas beside its shapes.
class IconArt {
 public:
  // Hands the icons to the atlas; later calls do nothing. Before the atlas' first build they
  // are packed with the engine's sprites.
  static void Install(engine::Graphics& graphics);
};

}  // namespace salvo
