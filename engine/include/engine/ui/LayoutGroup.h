#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;
class RectTransform;

// Arranges the active children of its object from the top-left corner of its rect. With
// FitContent it also sizes its own rect along the flow to hold them (scroll view contents).
// Layouts are applied before every pointer dispatch and every drawing, and on demand.
class LayoutGroup : public Component {
 public:
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };
  enum class Alignment { UpperLeft, UpperCenter, UpperRight };

  const Padding& GetPadding() const { return padding_; }
  void SetPadding(const Padding& p) { padding_ = p; }
  Alignment ChildAlignment() const { return alignment_; }
  void SetChildAlignment(Alignment a) { alignment_ = a; }
  bool FitContent() const { return fitContent_; }
  void SetFitContent(bool v) { fitContent_ = v; }

  // Lays the children out now.
  virtual void Apply() = 0;
  // Applies every active layout group below `root` (and on it), deepest first.
  static void ApplyTree(GameObject& root);

  RectTransform& rectTransform() const;

 protected:
  void ActiveChildren(std::vector<RectTransform*>& out) const;
  // Places a child by its top-left corner, measured from this rect's top-left corner (x right,
  // y down), with the given size.
  void PlaceChild(RectTransform& child, float x, float y, Vec2 size) const;
  // Sets this rect's height (vertical flows) to hold content of `height`.
  void FitHeight(float height);
  // Horizontal offset of a block of `width` inside the padded rect, per the alignment.
  float AlignOffset(float width) const;

 private:
  Padding padding_;
  Alignment alignment_ = Alignment::UpperLeft;
  bool fitContent_ = false;
};

}  // namespace engine
