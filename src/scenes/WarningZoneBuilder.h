#pragma once

#include "engine/scene/Scene.h"

namespace engine {
class Graphics;
}

namespace salvo {

class WarningZoneController;

// Makes the two zones above the bottom panel's loss line and their controller:
//   WarningZone   tag "warningBlock", WARNING_CELLS cells high before sizing
//   DistanceZone  tag "distanceZone", DISTANCE_CELLS cells high before sizing
// Both are trigger boxes on the Zone layer as wide as the field, with their bottom edge on
// `lossLineY`, under `parent` (the bottom panel, so they rise with it). SetWarningZones(P/100)
// then makes them WARNING_CELLS and DISTANCE_CELLS move steps high.
class WarningZoneBuilder {
 public:
  static constexpr float WARNING_CELLS = 3.0f;
  static constexpr float DISTANCE_CELLS = 1.0f;

  static WarningZoneController& Build(engine::Scene& scene, engine::Transform* parent,
                                      float lossLineY, float blockSize,
                                      engine::Graphics* graphics = nullptr);
};

}  // namespace salvo
