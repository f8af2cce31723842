#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "content/LevelBricksInStorage.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "model/FieldGeometry.h"

namespace engine {
class CaptureBackend;
class Painter;
class SpriteAtlas;
}  // namespace engine

namespace salvo {

// Small pictures of stored levels: the field grid seen from above, each brick a rounded tile in
// its style colour, obstacles as bars or crosses, moving bricks with their path. Used for the
// levels list pictures and the designers' contact sheet; drawn with the engine's offscreen
// capture, so no display is needed.
class LevelThumbnail {
 public:
  // One grid cell is 12 pixels: the whole grid of the field fills the picture exactly.
  static constexpr int CELL_PIXELS = 12;
  static constexpr int WIDTH = FieldGeometry::COLUMNS * CELL_PIXELS;
  static constexpr int HEIGHT = FieldGeometry::MAX_ROWS * CELL_PIXELS;

  // The background of the field area.
  static engine::Color FieldColor();
  // The tile colour of a brick: the field's colour of its number band (special bricks are
  // told apart by their marks).
  static engine::Color TileColor(EBrickType kind, int toughness);

  // Draws `level` into the pixel rectangle `box` (top-left origin), which should keep the
  // field's 11:16 shape. With `numbers` the brick numbers are written on the tiles.
  static void Draw(engine::Painter& painter, engine::SpriteAtlas& atlas, engine::Rect box,
                   const LevelBricksInStorage& level, float blockSize, bool numbers);
};

// Renders thumbnails one after another through one offscreen surface.
class LevelThumbnailRenderer {
 public:
  LevelThumbnailRenderer();
  ~LevelThumbnailRenderer();
  LevelThumbnailRenderer(const LevelThumbnailRenderer&) = delete;
  LevelThumbnailRenderer& operator=(const LevelThumbnailRenderer&) = delete;

  // Writes a WIDTH x HEIGHT PNG of `level` to `file`, or says why it cannot (the file named).
  engine::Result<void> Save(const LevelBricksInStorage& level, float blockSize,
                            const std::filesystem::path& file);

 private:
  std::unique_ptr<engine::SpriteAtlas> atlas_;
  std::unique_ptr<engine::CaptureBackend> backend_;
};

}  // namespace salvo
