#pragma once

namespace engine {
class Engine;
}

namespace salvo {

// A proving ground for the engine (`salvo --sandbox`): a walled field of numbered boxes, balls
// fired from the bottom that bounce at a constant speed and leave trails, a line at the bottom
// that takes the balls back, and a panel of UI controls. Boxes flash when clicked.
class SandboxScene {
 public:
  static constexpr const char* kSceneName = "Sandbox";

  // Object names the panel and the field are built with (tests look them up).
  static constexpr const char* kBurstButton = "Canvas/Safe Area/Panel/Burst";
  static constexpr const char* kTrailsToggle = "Canvas/Safe Area/Panel/Trails";
  static constexpr const char* kSpeedSlider = "Canvas/Safe Area/Panel/Speed";
  static constexpr const char* kStatusLabel = "Canvas/Safe Area/Panel/Status";

  // With `quitAfterSeconds` > 0 the engine is asked to quit after that much run time (headless
  // runs without another limit).
  static void Build(engine::Engine& engine, double quitAfterSeconds = 0.0);
};

}  // namespace salvo
