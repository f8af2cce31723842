#include "screens/AdaptivePositionController.h"

#include "engine/Engine.h"

namespace salvo {

void AdaptivePositionController::MoveObjectByY(engine::Transform& tr, float y) {
  engine::Vec2 p = tr.Position();
  tr.SetPosition({p.x, p.y + y});
}

void AdaptivePositionController::SetupLimits() {
  engine::Rect safe = engine().screen.SafeArea();
  if (_top) _topYStartPos = _top->Position().y;
  _delta = safe.height > 0.0f ? safe.width / safe.height : _delta;
  if (_bottom) SetBottomLimit(*_bottom, _delta);
  if (_top) MoveObjectByY(*_top, (0.5f - _delta) * 10.0f + _shifts.topOffset);
}

void AdaptivePositionController::SetBottomLimit(engine::Transform& tr, float delta) {
  float shift = delta <= 0.468f  ? _shifts.bottomTall
                : delta <= 0.54f ? _shifts.bottomMedium
                                 : _shifts.bottomWide;
  MoveObjectByY(tr, shift);
}

void AdaptivePositionController::OnBannerShowed() {
  OnBannerHid();
  if (!_top) return;
  MoveObjectByY(*_top, _delta <= 0.54f ? (0.5f - _delta) * 10.0f + _shifts.bannerOffset
                                       : _shifts.topBannerWide);
}

void AdaptivePositionController::OnBannerHid() {
  if (!_top) return;
  _top->SetPosition({_top->Position().x, _topYStartPos});
}

}  // namespace salvo
