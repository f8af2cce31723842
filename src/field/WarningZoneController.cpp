/*
 * Passes one size and one on/off state to both warning zones, so the two stay in step; a zone that
 * is not set is skipped.
 */
#include "field/WarningZoneController.h"

#include "engine/scene/GameObject.h"

namespace salvo {

void WarningZoneController::SetWarningZones(float value) {
  if (_warningZoneView) _warningZoneView->SetSize(value);
  if (_warningDistanceZoneView) _warningDistanceZoneView->SetSize(value);
}

void WarningZoneController::ActiveWarningZones() {
  SetZonesActive(true);
}

void WarningZoneController::DisableWarningZones() {
  SetZonesActive(false);
}

// Switches the whole game object, not just the view component.
void WarningZoneController::SetZonesActive(bool active) {
  if (_warningZoneView) _warningZoneView->gameObject().SetActive(active);
  if (_warningDistanceZoneView) _warningDistanceZoneView->gameObject().SetActive(active);
}

}  // namespace salvo
