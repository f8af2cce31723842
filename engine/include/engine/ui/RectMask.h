#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Clips drawing and pointer hits of everything below it to its rect (scroll view viewports).
// With culling on, anything below it whose own rect lies wholly outside the clip is skipped
// together with its children, unvisited: for long lists whose items draw inside their rects.
class RectMask : public Component {
 public:
  bool CullOutside() const { return cullOutside_; }
  void SetCullOutside(bool v) { cullOutside_ = v; }

 private:
  bool cullOutside_ = false;
};

}  // namespace engine
