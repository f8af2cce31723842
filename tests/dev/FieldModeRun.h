#pragma once

// Runs a field mode the way `salvo --field ... --headless` does: its scene built on a fresh
// engine and stepped at 60 frames a second until it quits or `maxSeconds` of game time pass.

#include <gtest/gtest.h>

#include "dev/FieldMode.h"
#include "engine/Engine.h"
#include "engine/platform/RunOptions.h"

namespace salvo::testing {

// `inspect` sees the engine and the mode before the engine goes; `what` names the run in the
// failure that an unfinished run reports.
template <class Inspect>
void RunFieldModeHeadless(FieldMode& mode, float maxSeconds, const char* what, Inspect&& inspect) {
  engine::Engine engine;
  engine::RunOptions run;
  run.headless = true;
  mode.Build(engine, run);
  const long long limit = static_cast<long long>(maxSeconds * 60.0);
  for (long long i = 0; i < limit && !engine.QuitRequested(); ++i)
    engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(engine.QuitRequested()) << what;
  inspect(engine, mode);
}

}  // namespace salvo::testing
