#pragma once

#include "engine/core/Component.h"

namespace salvo {

// Placeholder of the first-start aiming hint until its animation lands: the game screen holds
// two of them, and the mediator shows, plays and ends them.
class AimHintView : public engine::Component {
 public:
  void Show() {}
  void Hide() {}
  void Play() {}
  void End() {}
  bool IsPlaying() const { return false; }
};

}  // namespace salvo
