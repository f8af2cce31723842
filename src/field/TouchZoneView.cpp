#include "field/TouchZoneView.h"

namespace salvo {

void TouchZoneView::OnBeginDrag(engine::PointerEventData& data) {
  if (_blockDragging) return;
  _dragBegun = true;
  if (_pathRaycaster) _pathRaycaster->Show();
  OnBeginDragE.Invoke(data);
}

void TouchZoneView::OnDrag(engine::PointerEventData& data) {
  if (_blockDragging || !_dragBegun) return;
  // Drawn from the cannon's direction of the previous event; the listeners turn it after.
  if (_pathRaycaster) {
    _pathRaycaster->RaycastPath();
    _pathRaycaster->RedrawBallRay();
  }
  OnDragE.Invoke(data);
}

void TouchZoneView::OnEndDrag(engine::PointerEventData& data) {
  if (_blockDragging || !_dragBegun) return;
  if (_pathRaycaster) _pathRaycaster->Hide();
  OnEndDragE.Invoke(data);
  _dragBegun = false;
}

void TouchZoneView::Reset() {
  _blockDragging = false;
  _dragBegun = false;
}

}  // namespace salvo
