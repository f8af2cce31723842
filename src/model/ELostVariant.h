#pragma once

namespace salvo {

// Why a level was lost. The values are stored and sent as numbers: never renumber them.
enum class ELostVariant : int {
  NONE = 0,
  BOTTOM_PANEL = 1,
  FINISHED_STEPS = 2,
  BOTTOM_PANEL_AND_FINISHED_STEPS = 3,
};

}  // namespace salvo
