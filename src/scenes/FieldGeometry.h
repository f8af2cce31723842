#pragma once

#include "engine/core/Math.h"

namespace salvo {

// The one place that fixes the play field's geometry, in world units. Level layouts are
// authored on this grid (see assets/levels/README.md): 11 columns, up to 16 rows counted from
// the top, one cell = the block size. Column 5 is centred on x = 0 and row 7 on y = 0.
struct FieldGeometry {
  static constexpr int kColumns = 11;
  static constexpr int kRows = 16;
  static constexpr float kBlockSize = 0.432f;  // the settings' default block size

  // Orthographic camera: half the visible height, portrait 9:16 shows 5.4 × 9.6 units.
  static constexpr float kCameraSize = 4.8f;
  static constexpr engine::Vec2 kCameraPosition{0.0f, 0.0f};

  // Inner faces of the side walls and of the top: the grid plus nothing.
  static constexpr float kWallInnerX = kColumns * 0.5f * kBlockSize;  // 2.376
  static constexpr float kTopInnerY = (7.0f + 0.5f) * kBlockSize;     // 3.24
  static constexpr float kWallThickness = 0.5f;

  // The bottom panel's line ("sceneEnd") at the start of a level, below the last grid row,
  // and the second loss line ("sceneEndCommon") a little above it, where the cannon sits.
  static constexpr float kSceneEndY = -4.05f;
  static constexpr float kSceneEndCommonOffset = 0.10f;
  static constexpr float kCannonOffset = 0.18f;  // muzzle height above the bottom line

  // Bottom edge of the camera's view.
  static constexpr float kViewBottomY = kCameraPosition.y - kCameraSize;  // -4.8

  // A ball found this far outside the walls, the top or the bottom of the view has left the
  // field (through a gap, or pushed by a fast obstacle) and is removed, so every shot ends.
  static constexpr float kBallEscapeMargin = 1.0f;
  static constexpr engine::Rect BallBounds() {
    return {-kWallInnerX - kBallEscapeMargin, kViewBottomY - kBallEscapeMargin,
            2.0f * (kWallInnerX + kBallEscapeMargin),
            kTopInnerY - kViewBottomY + 2.0f * kBallEscapeMargin};
  }

  static constexpr engine::Vec2 CellCentre(float column, float row, float blockSize = kBlockSize) {
    return {(column - 5.0f) * blockSize, (7.0f - row) * blockSize};
  }
};

}  // namespace salvo
