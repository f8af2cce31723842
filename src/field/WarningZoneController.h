#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "field/WarningZoneView.h"

namespace salvo {

// Sizes and switches the two zones above the bottom panel: the warning zone ("warningBlock")
// that makes bricks pulse, and the distance zone ("distanceZone").
class WarningZoneController : public engine::Component {
 public:
  void SetWarningZoneView(WarningZoneView* view) { _warningZoneView = view; }
  void SetWarningDistanceZoneView(WarningZoneView* view) { _warningDistanceZoneView = view; }
  WarningZoneView* WarningZone() const { return _warningZoneView.Get(); }
  WarningZoneView* WarningDistanceZone() const { return _warningDistanceZoneView.Get(); }

  void SetWarningZones(float value);
  void ActiveWarningZones();
  void DisableWarningZones();

 private:
  void SetZonesActive(bool active);

  engine::Ref<WarningZoneView> _warningZoneView;
  engine::Ref<WarningZoneView> _warningDistanceZoneView;
};

}  // namespace salvo
