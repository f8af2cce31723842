#pragma once

#include "content/Vec3.h"

namespace salvo {

// The brick grid of the play field in world units. The field is COLUMNS cells wide, one cell
// being the block size (0.432 by default). Column 5 is centred on x = 0; row 0 is the top row
// of the brick area, centred TOP_ROW_CELLS cells above y = 0, and rows count downwards.
// Layout files name cells by (column, row); the level database keeps the world positions.
class LevelGrid {
 public:
  static constexpr int COLUMNS = 11;
  static constexpr int MAX_ROWS = 16;
  static constexpr int CENTRE_COLUMN = 5;
  static constexpr int TOP_ROW_CELLS = 7;

  explicit LevelGrid(float blockSize) : blockSize_(blockSize) {}

  float BlockSize() const { return blockSize_; }

  // Centre of a cell; fractional cells are allowed (paths, obstacles between cells).
  Vec3 CellCentre(float column, float row) const {
    return {(column - static_cast<float>(CENTRE_COLUMN)) * blockSize_,
            (static_cast<float>(TOP_ROW_CELLS) - row) * blockSize_, 0.0f};
  }
  float ColumnOf(Vec3 p) const { return p.x / blockSize_ + static_cast<float>(CENTRE_COLUMN); }
  float RowOf(Vec3 p) const { return static_cast<float>(TOP_ROW_CELLS) - p.y / blockSize_; }

 private:
  float blockSize_;
};

}  // namespace salvo
