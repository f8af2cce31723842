#pragma once

namespace engine {
class Graphics;
struct Sprite;
}  // namespace engine

namespace salvo {

// The pictures the levels list paints for itself: the two tile backgrounds (rounded, lit from
// above, nine-sliced) and the soft shade at the ends of the scrolling area. Made once per atlas
// and found by name after that.
class LevelTileArt {
 public:
  static const engine::Sprite* ClosedBackground(engine::Graphics& graphics);
  static const engine::Sprite* CurrentBackground(engine::Graphics& graphics);
  // White, opaque at one end (the top with `opaqueTop`) and clear at the other.
  static const engine::Sprite* Fade(engine::Graphics& graphics, bool opaqueTop);
};

}  // namespace salvo
