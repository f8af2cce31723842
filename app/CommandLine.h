#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dev/FieldMode.h"
#include "engine/core/Result.h"
#include "engine/platform/RunOptions.h"
#include "flow/AutoPlayer.h"
#include "model/EView.h"

namespace salvo::app {

// What the program runs; each flag says in which of these it means something.
enum Mode : unsigned { GAME = 1, FIELD = 2, SANDBOX = 4, DEMO = 8, SCREEN = 16 };

// What --autoplay, --level, --player and --seed ask of the built-in player.
struct Autoplay {
  int levels = 0;
  int startLevel = 0;  // 0: where the stored progress is
  AutoPlayer::Options player;
};

// A command line read and checked: the mode and what it was asked to do. Nothing here has
// touched a file yet.
struct Plan {
  Mode mode = GAME;
  FieldMode::Options field;                      // FIELD
  EView screen = EView::MAIN;                    // SCREEN
  std::optional<std::filesystem::path> dataDir;  // GAME: --data-dir, none: the default folder
  Autoplay play;                                 // GAME
};

// Every flag of every mode, as the runner reads them.
std::vector<engine::Flag> ProgramFlags();
// `salvo --help`.
std::string Usage();

// The flags as typed; an error is a mistyped line, answered with the usage.
engine::Result<engine::RunOptions> ParseCommandLine(int argc, const char* const* argv);
// What the flags ask for; an error is a run refused for what it asks, not for how it is written
// (two modes, a flag that means nothing in the mode, a value out of its range, a headless run
// that would never end).
engine::Result<Plan> PlanRun(const engine::RunOptions& options);

}  // namespace salvo::app
