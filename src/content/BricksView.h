#pragma once

#include "engine/scene/Component.h"

namespace salvo {

// Marks the object in the game scene that the placed bricks hang under. It has no behaviour.
class BricksView : public engine::Component {};

}  // namespace salvo
