#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Places the children in cells of one size, row by row from the top-left: a fixed number of
// columns, or as many as fit the width.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount };

  Vec2 CellSize() const { return cellSize_; }
  void SetCellSize(Vec2 s) { cellSize_ = s; }
  Vec2 Spacing() const { return spacing_; }
  void SetSpacing(Vec2 s) { spacing_ = s; }
  Constraint GetConstraint() const { return constraint_; }
  void SetConstraint(Constraint c) { constraint_ = c; }
  int ConstraintCount() const { return constraintCount_; }
  void SetConstraintCount(int n) { constraintCount_ = n < 1 ? 1 : n; }
  // The column count the current width and settings give.
  int Columns() const;

  void Apply() override;

 private:
  Vec2 cellSize_{100.0f, 100.0f};
  Vec2 spacing_{};
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

}  // namespace engine
