#pragma once

#include "engine/scene/Component.h"

namespace salvo {

// Stretches a screen's backdrop past the safe area to the canvas edges, so dimmers and
// backgrounds also cover the notch and the home bar. The backdrop's parent is expected to be
// a screen laid over the whole safe area (it may be sliding).
class FillCanvas : public engine::Component {
 public:
  void OnEnable() override { Fit(); }
  void LateUpdate() override { Fit(); }
  void Fit();
};

}  // namespace salvo
