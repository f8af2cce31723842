/*
 * Instantiates the touch zone from its template and remembers the view and its path raycaster,
 * which the switches then look up on each call. Until SpawnView has found a view, those switches
 * have nothing to act on and do nothing.
 */
#include "field/TouchZoneController.h"

#include "engine/scene/GameObject.h"

namespace salvo {

TouchZoneView* TouchZoneController::SpawnView() {
  if (!_touchZoneDatabase || !_touchZoneDatabase->TouchZoneView()) return nullptr;
  engine::GameObject& object = _touchZoneDatabase->TouchZoneView().Instantiate(scene());
  TouchZoneView* view = object.GetComponentInChildren<TouchZoneView>(true);
  _touchZone = view;
  _pathRaycaster = view ? view->PathRaycaster() : nullptr;
  if (salvo::PathRaycaster* raycaster = _pathRaycaster.Get()) {
    bool newDesign = _remoteConfigsManager && _remoteConfigsManager->IsNewGameDesign();
    raycaster->SetEBall(newDesign ? EBall::BLACK : EBall::DEFAULT);
  }
  _isView = view != nullptr;
  return view;
}

// After SetState(false) a request to hide is ignored as well, so the view keeps the state it had.
void TouchZoneController::SetActive(bool state) {
  if (!_isTouchZoneActive) return;
  if (TouchZoneView* view = _touchZone.Get()) view->gameObject().SetActive(state);
}

void TouchZoneController::BlockDrag() {
  if (TouchZoneView* view = _touchZone.Get()) view->SetBlockDragging(true);
}

void TouchZoneController::UnBlockDrag() {
  if (TouchZoneView* view = _touchZone.Get()) view->SetBlockDragging(false);
}

// The preview is hidden and reset even when dragging is blocked; only the drag flag is left alone
// then.
void TouchZoneController::AimOnBottom() {
  if (salvo::PathRaycaster* raycaster = _pathRaycaster.Get()) {
    raycaster->Hide();
    raycaster->Reset();
  }
  TouchZoneView* view = _touchZone.Get();
  if (!view || view->BlockDragging()) return;
  // The drag in progress is dropped, so lifting the finger fires nothing.
  view->SetBlockDragging(false);
  view->SetDragBegun(false);
}

void TouchZoneController::Reset() {
  if (TouchZoneView* view = _touchZone.Get()) view->Reset();
}

}  // namespace salvo
