#pragma once

#include "engine/platform/RunOptions.h"

namespace engine {
class Engine;
}

namespace salvo {

// `salvo --demo`: the engine's drawing on its own (sprites, text, trails, particles, icons);
// headless and unlimited, it ends after three seconds.
class DemoScene {
 public:
  static void Build(engine::Engine& engine, const engine::RunOptions& options);
};

}  // namespace salvo
