#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips drawing and pointer hits of everything below it to its rect (scroll view viewports).
class RectMask : public Component {};

}  // namespace engine
