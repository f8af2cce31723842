#pragma once

namespace engine {

// The engine's clock. Scaled time stops while the time scale is 0; unscaled time always runs.
// Only the window's main loop reads the wall clock; everything else is fed chosen deltas.
class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  // Longest frame the loop accepts; a longer stall is cut so physics does not spiral.
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

  // Scaled delta of this frame (the fixed step inside FixedUpdate and physics).
  float DeltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float FixedDeltaTime() const { return kFixedDeltaTime; }
  // Seconds of scaled and unscaled time since the engine started.
  double GameTime() const { return gameTime_; }
  double UnscaledTime() const { return unscaledTime_; }
  double FixedTime() const { return fixedTime_; }
  long long FrameCount() const { return frameCount_; }
  bool InFixedStep() const { return inFixedStep_; }

  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

  // Starts a frame of `unscaledDelta` real seconds; returns how many fixed steps it owes.
  int BeginFrame(float unscaledDelta);
  void BeginFixedStep();
  void EndFixedStep();

 private:
  float timeScale_ = 1.0f;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double gameTime_ = 0.0;
  double unscaledTime_ = 0.0;
  double fixedTime_ = 0.0;
  double accumulator_ = 0.0;
  long long frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
