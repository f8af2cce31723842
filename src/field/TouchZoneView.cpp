#include "field/TouchZoneView.h"

namespace salvo {

void TouchZoneView::OnBeginDrag(engine::PointerEventData& data) {
  if (_blockDragging) return;
  _dragBegun = true;
  if (_pathRaycaster) {
    // A new drag is judged by where it points, whatever the last one was dropped for.
    _pathRaycaster->ForgetAimOnBottom();
    _pathRaycaster->Show();
  }
  OnBeginDragE.Invoke(data);
}

void TouchZoneView::OnDrag(engine::PointerEventData& data) {
  if (_blockDragging || !_dragBegun) return;
  // The listeners turn the cannon first, so the preview and its check for an aim at the floor
  // see where this move points. Drawn from the previous move's direction, a release right
  // after the move that turned the aim down fired into the floor.
  OnDragE.Invoke(data);
  if (!_pathRaycaster || !_dragBegun) return;
  _pathRaycaster->RaycastPath();
  // Aimed at the floor, the drag was dropped and the dots hidden: nothing to draw.
  if (_dragBegun) _pathRaycaster->RedrawBallRay();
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
