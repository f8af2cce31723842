#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Stacks the children top to bottom, each at its own height; with ChildControlWidth (the
// default) they are stretched to the padded width.
class VerticalLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return spacing_; }
  void SetSpacing(float s) { spacing_ = s; }
  bool ChildControlWidth() const { return controlWidth_; }
  void SetChildControlWidth(bool v) { controlWidth_ = v; }

  void Apply() override;

 private:
  float spacing_ = 0.0f;
  bool controlWidth_ = true;
};

}  // namespace engine
