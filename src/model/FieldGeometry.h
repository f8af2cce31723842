#pragma once

#include "engine/core/Math.h"

namespace salvo {

// The play field's geometry, the one place that fixes it. Everything on the field is measured
// in cells of the settings' block size (Configs::BlockSize), so the field is made from that
// value: level layouts are authored on this grid (see assets/levels/README.md), 11 columns and
// up to 16 rows counted from the top; column 5 is centred on x = 0 and row 7 on y = 0.
class FieldGeometry {
 public:
  static constexpr int COLUMNS = 11;
  static constexpr int MAX_ROWS = 16;
  static constexpr int CENTRE_COLUMN = 5;
  static constexpr int TOP_ROW_CELLS = 7;

  // The inner faces of the side walls and of the top hold the grid and nothing more.
  static constexpr float WALL_INNER_CELLS = COLUMNS * 0.5f;
  static constexpr float TOP_INNER_CELLS = TOP_ROW_CELLS + 0.5f;
  // The lower edge of the last grid row.
  static constexpr float GRID_BOTTOM_CELLS = TOP_ROW_CELLS - (MAX_ROWS - 1) - 0.5f;
  // The block sizes a field can be made with: 11 cells must fit between the side walls of the
  // screen, and below the smallest the numbers on the bricks cannot be read.
  static constexpr double MIN_BLOCK_SIZE = 0.25;
  static constexpr double MAX_BLOCK_SIZE = 0.432;
  // The bottom panel's line ("sceneEnd") at the start of a level, below the last grid row.
  static constexpr float SCENE_END_CELLS = -9.375f;
  // Orthographic camera at the design aspect (9:16): half the visible height in cells. It shows
  // the grid with room for the walls at the sides and, at every screen shape the camera
  // fitting meets (a tall notched phone to a 3:4 tablet), the top bar, sixteen rows and the
  // bottom panel with a banner on top. Worked out in double so that the settings' block size
  // gives the camera the layouts and pictures were made with.
  static constexpr double CAMERA_CELLS = 12.15;
  // The width a portrait 9:16 screen shows.
  static constexpr double VIEW_WIDTH_CELLS = CAMERA_CELLS * 2.0 * 9.0 / 16.0;
  static constexpr engine::Vec2 CAMERA_POSITION{0.0f, 0.0f};

  // Pieces of their own size, in world units.
  static constexpr float WALL_THICKNESS = 0.5f;
  // The second loss line ("sceneEndCommon") sits this far above the bottom line, the muzzle
  // this far.
  static constexpr float SCENE_END_COMMON_OFFSET = 0.10f;
  static constexpr float CANNON_OFFSET = 0.18f;
  // A ball found this far outside the walls, the top or the bottom of the view has left the
  // field (through a gap, or pushed by a fast obstacle) and is removed, so every shot ends.
  static constexpr float BALL_ESCAPE_MARGIN = 1.0f;
  // The panels' fitting to the screen (see AdaptivePositionController) moves the top and the
  // bottom of the field by at most this many cells either way; walls, frame and touch zone
  // reach that far beyond their start.
  static constexpr float FIT_SHIFT_LIMIT_CELLS = 2.0f;

  constexpr explicit FieldGeometry(float blockSize) : _blockSize(blockSize) {}

  constexpr float BlockSize() const { return _blockSize; }

  constexpr float WallInnerX() const { return WALL_INNER_CELLS * _blockSize; }
  constexpr float TopInnerY() const { return TOP_INNER_CELLS * _blockSize; }
  constexpr float SceneEndY() const { return SCENE_END_CELLS * _blockSize; }
  constexpr float FitShiftLimit() const { return FIT_SHIFT_LIMIT_CELLS * _blockSize; }
  constexpr float CameraSize() const {
    return static_cast<float>(CAMERA_CELLS * static_cast<double>(_blockSize));
  }
  // Half the width a portrait 9:16 screen shows.
  constexpr float ViewHalfWidth() const {
    return static_cast<float>(VIEW_WIDTH_CELLS / 2.0 * static_cast<double>(_blockSize));
  }
  // Bottom edge of the camera's view.
  constexpr float ViewBottomY() const { return CAMERA_POSITION.y - CameraSize(); }

  constexpr engine::Rect BallBounds() const {
    return {-WallInnerX() - BALL_ESCAPE_MARGIN, ViewBottomY() - BALL_ESCAPE_MARGIN,
            2.0f * (WallInnerX() + BALL_ESCAPE_MARGIN),
            TopInnerY() - ViewBottomY() + 2.0f * BALL_ESCAPE_MARGIN};
  }

  // Centre of a cell; fractional cells are allowed (paths, obstacles between cells).
  constexpr engine::Vec2 CellCentre(float column, float row) const {
    return {(column - static_cast<float>(CENTRE_COLUMN)) * _blockSize,
            (static_cast<float>(TOP_ROW_CELLS) - row) * _blockSize};
  }
  // The column and row (fractional) of a world point.
  constexpr float ColumnOf(float x) const {
    return x / _blockSize + static_cast<float>(CENTRE_COLUMN);
  }
  constexpr float RowOf(float y) const {
    return static_cast<float>(TOP_ROW_CELLS) - y / _blockSize;
  }

 private:
  float _blockSize;
};

}  // namespace salvo
