/*
 * Places the active children in equal cells, row by row, and can then fit its own height to the
 * rows.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {

int GridLayoutGroup::Columns() const {
  if (constraint_ == Constraint::FixedColumnCount) return constraintCount_;
  const Padding& pad = GetPadding();
  float width = rectTransform().Size().x - pad.left - pad.right;
  // n cells need n - 1 gaps, so one extra spacing is added to the width before dividing: width
  // 320, cells of 100 and spacing 10 give 330 / 110 = 3 columns.
  float step = cellSize_.x + spacing_.x;
  if (!(step > 0.0f)) return 1;
  // A hair of slack so that cells which fit exactly are not pushed to the next row.
  int n = static_cast<int>(std::floor((width + spacing_.x + 0.001f) / step));
  return std::max(1, n);
}

void GridLayoutGroup::Apply() {
  std::vector<RectTransform*> children;
  ActiveChildren(children);
  const Padding& pad = GetPadding();
  int columns = Columns();
  int count = static_cast<int>(children.size());
  // With fewer children than columns, the block is aligned by the cells really in use.
  int used = std::min(count, columns);
  float blockWidth =
      used > 0 ? static_cast<float>(used) * cellSize_.x + static_cast<float>(used - 1) * spacing_.x
               : 0.0f;
  float x0 = pad.left + AlignOffset(blockWidth);
  for (int i = 0; i < count; ++i) {
    int col = i % columns, row = i / columns;
    PlaceChild(*children[static_cast<size_t>(i)],
               x0 + static_cast<float>(col) * (cellSize_.x + spacing_.x),
               pad.top + static_cast<float>(row) * (cellSize_.y + spacing_.y), cellSize_);
  }
  if (FitContent()) {
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows. No children give 0, leaving
    // just the padding.
    int rows = (count + columns - 1) / columns;
    float height = rows > 0 ? static_cast<float>(rows) * cellSize_.y +
                                  static_cast<float>(rows - 1) * spacing_.y
                            : 0.0f;
    FitHeight(pad.top + height + pad.bottom);
  }
}

}  // namespace engine
