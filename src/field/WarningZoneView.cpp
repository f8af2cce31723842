/*
 * Scales a trigger box from its remembered first size, so repeated calls do not compound.
 */
#include "field/WarningZoneView.h"

namespace salvo {

void WarningZoneView::SetSize(float blockAmount) {
  if (!_boxCollider2D) return;
  if (_isFirstEnter) {
    _boxCollider2DSize = _boxCollider2D->Size();
    _boxCollider2DOffset = _boxCollider2D->Offset();
    _isFirstEnter = false;
  }
  _boxCollider2D->SetSize({_boxCollider2DSize.x, _boxCollider2DSize.y * blockAmount});
  // First height 2 and 3 blocks give height 6 and offset 2, so the bottom stays at -1.
  _boxCollider2D->SetOffset(
      {_boxCollider2DOffset.x, (blockAmount - 1.0f) * _boxCollider2DSize.y * 0.5f});
}

}  // namespace salvo
