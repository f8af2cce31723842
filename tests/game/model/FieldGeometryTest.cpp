#include "model/FieldGeometry.h"

#include <gtest/gtest.h>

#include "content/Configs.h"

namespace salvo::testing {
namespace {

// The settings' block size gives the field that the layouts, the level database and the
// pictures were made for; these are its figures in world units.
TEST(FieldGeometryTest, TheSettingsBlockSizeGivesTheFieldTheLevelsWereMadeFor) {
  const FieldGeometry field(Configs().BlockSize());
  EXPECT_FLOAT_EQ(field.WallInnerX(), 2.376f);
  EXPECT_FLOAT_EQ(field.TopInnerY(), 3.24f);
  EXPECT_FLOAT_EQ(field.SceneEndY(), -4.05f);
  // Exactly: the camera and the bottom line decide every pixel of the game's pictures.
  EXPECT_EQ(field.CameraSize(), static_cast<float>(12.15 * static_cast<double>(0.432f)));
  EXPECT_EQ(field.ViewBottomY(), -static_cast<float>(12.15 * static_cast<double>(0.432f)));
  EXPECT_EQ(field.SceneEndY(), -4.05f);
  EXPECT_EQ(field.CellCentre(5, 7), (engine::Vec2{0.0f, 0.0f}));
  EXPECT_FLOAT_EQ(field.CellCentre(0, 0).x, -2.16f);
  EXPECT_FLOAT_EQ(field.CellCentre(0, 0).y, 3.024f);
  EXPECT_FLOAT_EQ(field.CellCentre(10, 15).x, 2.16f);
  EXPECT_FLOAT_EQ(field.CellCentre(10, 15).y, -3.456f);
}

// Everything on the field is measured in cells: another block size scales it all alike, and
// a point's column and row are those of the cell it was made from.
TEST(FieldGeometryTest, EveryMeasureFollowsTheBlockSize) {
  for (float block : {0.25f, 0.3f, 0.432f}) {
    SCOPED_TRACE(block);
    const FieldGeometry field(block);
    EXPECT_FLOAT_EQ(field.BlockSize(), block);
    EXPECT_FLOAT_EQ(field.WallInnerX(), 5.5f * block);
    EXPECT_FLOAT_EQ(field.TopInnerY(), 7.5f * block);
    EXPECT_FLOAT_EQ(field.SceneEndY(), -9.375f * block);
    EXPECT_FLOAT_EQ(field.CameraSize(), block * 12.15f);
    // A portrait 9:16 view shows the grid and more than a cell beside each wall.
    EXPECT_GT(field.CameraSize() * 9.0f / 16.0f, field.WallInnerX() + block);
    // The grid, its walls and the bottom line are inside the view.
    EXPECT_GT(field.SceneEndY(), field.ViewBottomY());
    EXPECT_LT(field.TopInnerY(), field.CameraSize());
    const engine::Rect bounds = field.BallBounds();
    EXPECT_LT(bounds.x, -field.WallInnerX());
    EXPECT_GT(bounds.XMax(), field.WallInnerX());
    EXPECT_LT(bounds.y, field.ViewBottomY());
    EXPECT_GT(bounds.YMax(), field.TopInnerY());
    for (float column : {0.0f, 4.5f, 10.0f})
      for (float row : {0.0f, 7.0f, 15.0f}) {
        const engine::Vec2 centre = field.CellCentre(column, row);
        EXPECT_NEAR(field.ColumnOf(centre.x), column, 1e-4f);
        EXPECT_NEAR(field.RowOf(centre.y), row, 1e-4f);
      }
    // The outer columns and the top row touch the walls and the top by half a cell.
    EXPECT_FLOAT_EQ(field.CellCentre(FieldGeometry::COLUMNS - 1, 0).x + 0.5f * block,
                    field.WallInnerX());
    EXPECT_FLOAT_EQ(field.CellCentre(0, 0).y + 0.5f * block, field.TopInnerY());
  }
}

}  // namespace
}  // namespace salvo::testing
