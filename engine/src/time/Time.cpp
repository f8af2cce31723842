#include "engine/time/Time.h"

#include <cmath>

namespace engine {

int Time::BeginFrame(float unscaledDelta) {
  if (!(unscaledDelta >= 0.0f)) unscaledDelta = 0.0f;  // also catches NaN
  if (unscaledDelta > kMaximumDeltaTime) unscaledDelta = kMaximumDeltaTime;
  ++frameCount_;
  unscaledDeltaTime_ = unscaledDelta;
  deltaTime_ = unscaledDelta * timeScale_;
  unscaledTime_ += unscaledDelta;
  gameTime_ += deltaTime_;
  accumulator_ += deltaTime_;
  // A hair of tolerance so that 0.02 s frames give exactly one step despite rounding.
  int steps = static_cast<int>(std::floor((accumulator_ + 1e-7) / kFixedDeltaTime));
  if (steps < 0) steps = 0;
  accumulator_ -= steps * static_cast<double>(kFixedDeltaTime);
  if (accumulator_ < 0.0) accumulator_ = 0.0;
  return steps;
}

void Time::BeginFixedStep() {
  inFixedStep_ = true;
  fixedTime_ += kFixedDeltaTime;
}

void Time::EndFixedStep() {
  inFixedStep_ = false;
}

}  // namespace engine
