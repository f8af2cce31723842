#pragma once

#include <vector>

#include "content/Configs.h"
#include "engine/Engine.h"
#include "engine/core/Result.h"
#include "field/BallData.h"
#include "field/BrickStyleData.h"
#include "field/CannonData.h"

namespace salvo {

class BrickTemplates;

// The start-up check of the play field's made content: a brick style table of 1 or at least
// 15 styles, and a look (with a sprite) for every ball and every cannon kind the game uses.
// A gap here would show as invisible balls or bricks in the middle of a level, so the game
// refuses to start with it instead.
class FieldContentCheck {
 public:
  static engine::Result<void> Check(const std::vector<BrickStyleData>& brickStyles,
                                    const std::vector<BallData>& ballLooks,
                                    const std::vector<CannonData>& cannonLooks);
  // Checks the content the scene builders make; on a gap says so on stderr and ends the run
  // with exit code 1. Returns whether the content is whole.
  static bool Verify(engine::Engine& engine, const BrickTemplates& bricks, const Configs& configs);
};

}  // namespace salvo
