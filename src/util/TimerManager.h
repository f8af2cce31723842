#pragma once

#include "engine/scene/Component.h"

namespace salvo {

// Freezes and unfreezes the game clock: while frozen, routine waits, physics and tweens on
// game time stand still.
class TimerManager : public engine::Component {
 public:
  void FreezeGame();
  void UnFreezeGame();
};

}  // namespace salvo
