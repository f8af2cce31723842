#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace salvo {

class AimHintView;
class UiKit;

// The aiming hint of the game screen: a dotted aim line that swings from the cannon's place and
// a hand below it that swipes. Hidden until the mediator shows it.
class AimHintBuilder {
 public:
  // `anchor` of `parent`, offset by `pos` (canvas units); the aim line starts there.
  static AimHintView& Build(UiKit& kit, engine::GameObject& parent, engine::Vec2 anchor,
                            engine::Vec2 pos);
};

}  // namespace salvo
