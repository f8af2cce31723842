#pragma once

#include "engine/core/Ref.h"
#include "field/TouchZoneDatabase.h"
#include "field/TouchZoneView.h"
#include "services/RemoteConfigsManager.h"

namespace salvo {

// Makes the touch zone (once, from its template) and offers the switches the scene uses:
// show or hide, block or free dragging, reset, and dropping the aim at the bottom line.
class TouchZoneController : public engine::Component {
 public:
  TouchZoneView* SpawnView();
  bool IsView() const { return _isView; }
  TouchZoneView* View() const { return _touchZone.Get(); }
  salvo::PathRaycaster* PathRaycaster() const { return _pathRaycaster.Get(); }

  // Shows or hides the view, unless the touch zone is switched off (SetState).
  void SetActive(bool state);
  void SetState(bool state) { _isTouchZoneActive = state; }
  void BlockDrag();
  void UnBlockDrag();
  void AimOnBottom();
  void Reset();

  // Scene set-up.
  void SetRemoteConfigsManager(RemoteConfigsManager* manager) { _remoteConfigsManager = manager; }
  void SetTouchZoneDatabase(const TouchZoneDatabase* database) { _touchZoneDatabase = database; }
  bool IsTouchZoneActive() const { return _isTouchZoneActive; }

 private:
  engine::Ref<RemoteConfigsManager> _remoteConfigsManager;
  const TouchZoneDatabase* _touchZoneDatabase = nullptr;
  engine::Ref<salvo::PathRaycaster> _pathRaycaster;
  engine::Ref<TouchZoneView> _touchZone;
  bool _isView = false;
  bool _isTouchZoneActive = true;
};

}  // namespace salvo
