#pragma once

#include "engine/scene/Component.h"

namespace engine {

class Painter;
class Camera;

// A component that draws itself in the world. Graphics draws every active and enabled
// drawable each frame, ordered by SortingOrder and then by hierarchy order.
class Drawable : public Component {
 public:
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  virtual void Draw(Painter& painter, const Camera& camera) = 0;

 private:
  int sortingOrder_ = 0;
};

}  // namespace engine
