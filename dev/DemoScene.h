#pragma once

#include "engine/platform/RunOptions.h"

namespace engine {
class Engine;
}

namespace salvo {

// `salvo --demo`: the engine's drawing on its own (sprites, text, trails, particles, icons).
// A headless run needs a --screenshot to end it; the command line refuses one without.
class DemoScene {
 public:
  static void Build(engine::Engine& engine, const engine::RunOptions& options);
};

}  // namespace salvo
