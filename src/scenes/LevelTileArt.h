#pragma once

namespace engine {
class Graphics;
struct AtlasPage;
struct Sprite;
}  // namespace engine

namespace salvo {

// The pictures the levels list paints for itself: the two tile backgrounds (rounded, lit from
// above, at the tile's own shape), the picture well and the soft shade at the ends of the
// scrolling area. Made once per atlas and found by name after that.
class LevelTileArt {
 public:
  // Design units of a tile; its backgrounds and well are drawn whole, at these shapes.
  static constexpr float TILE_WIDTH = 148.0f;
  static constexpr float TILE_HEIGHT = 236.0f;
  static const engine::Sprite* ClosedBackground(engine::Graphics& graphics);
  static const engine::Sprite* CurrentBackground(engine::Graphics& graphics);
  // White, opaque at one end (the top with `opaqueTop`) and clear at the other.
  static const engine::Sprite* Fade(engine::Graphics& graphics, bool opaqueTop);

  // The picture well of a tile, white (tinted by its image): a rounded window of WELL_WIDTH x
  // WELL_HEIGHT design units, drawn whole (not sliced) so that its corners scale with the tile
  // as a thumbnail's do.
  static constexpr float WELL_WIDTH = 128.0f;
  static constexpr float WELL_HEIGHT = 176.0f;
  static constexpr float WELL_RADIUS = 20.0f;  // the tile's 30, 10 in from its edge
  static const engine::Sprite* Well(engine::Graphics& graphics);
  // Cuts a level's thumbnail to the well: widened (or heightened) to the well's shape with its
  // own edge colours, then its corners rounded as the well's are, so that it fills the well and
  // nothing of it shows outside the rounded corners.
  static void FitThumbnailToWell(engine::AtlasPage& page);
};

}  // namespace salvo
