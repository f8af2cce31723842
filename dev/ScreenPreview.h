#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/LevelConst.h"

#include "model/EView.h"

namespace engine {
class Engine;
}

namespace salvo {

class Configs;

// Shows one screen alone with sample contents (`--screen NAME`), so its look can be checked
// in a window or in a headless screenshot without playing up to it.
class ScreenPreview {
 public:
  // main, game, pause, settings, start, video, loading, win, fail, levels, rate, developer,
  // debug.
  static std::optional<EView> Parse(std::string_view name);
  static const char* Names();

  // Builds a scene with the screens and opens `view` (over the screen it belongs on). The
  // levels list shows `levels`, the game's catalogue.
  static void Build(engine::Engine& engine, EView view, const Configs& configs,
                    const std::vector<LevelConst>& levels = {});
};

}  // namespace salvo
