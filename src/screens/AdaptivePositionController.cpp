/*
 * Shifts a top object and several bottom objects vertically to suit the safe area's shape. Setup
 * stores the objects and shifts and must come before SetupLimits, which makes the first placement;
 * Refit repeats it for a changed screen. The top is placed from its recorded start height, while
 * bottom objects move by differences tracked in _moved.
 */
#include "screens/AdaptivePositionController.h"

#include "engine/Engine.h"

namespace salvo {

void AdaptivePositionController::Setup(engine::Transform* top, engine::Transform* bottom,
                                       Shifts shifts,
                                       std::vector<engine::Transform*> bottomFollowers) {
  _top = top ? engine::Ref<engine::GameObject>(top->gameObject()) : nullptr;
  _bottom = bottom ? engine::Ref<engine::GameObject>(bottom->gameObject()) : nullptr;
  _bottomFollowers.clear();
  for (engine::Transform* follower : bottomFollowers)
    if (follower) _bottomFollowers.emplace_back(follower->gameObject());
  _shifts = shifts;
}

void AdaptivePositionController::MoveObjectByY(engine::Transform& tr, float y) {
  engine::Vec2 p = tr.Position();
  tr.SetPosition({p.x, p.y + y});
}

// Width over height, so a taller area gives a smaller value; 720 x 1280 gives 0.5625, also the
// fallback for zero height.
float AdaptivePositionController::SafeDelta() const {
  // The screen hands out a usable safe area (a broken one is the full screen).
  engine::Rect safe = engine().screen.SafeArea();
  return safe.height > 0.0f ? safe.width / safe.height : 0.5625f;
}

// Each bound belongs to the taller group: 0.468 is tall, 0.54 medium, 0.5625 wide.
float AdaptivePositionController::BottomShift(float delta) const {
  return delta <= 0.468f  ? _shifts.bottomTall
         : delta <= 0.54f ? _shifts.bottomMedium
                          : _shifts.bottomWide;
}

// The slope part is zero at a ratio of 0.5 and changes sign there.
float AdaptivePositionController::TopLimitShift(float delta) const {
  return (0.5f - delta) * _shifts.topSlope + _shifts.topOffset;
}

float AdaptivePositionController::TopBannerShift(float delta) const {
  return delta <= 0.54f ? (0.5f - delta) * _shifts.topSlope + _shifts.bannerOffset
                        : _shifts.topBannerWide;
}

void AdaptivePositionController::SetupLimits() {
  // The top must stand unshifted here, since later placements start from this height.
  if (engine::GameObject* top = _top.Get()) _topYStartPos = top->transform().Position().y;
  _delta = SafeDelta();
  _limitsSet = true;
  if (engine::GameObject* bottom = _bottom.Get()) SetBottomLimit(bottom->transform(), _delta);
  for (const auto& follower : _bottomFollowers)
    if (engine::GameObject* object = follower.Get()) SetBottomLimit(object->transform(), _delta);
  _topState = TopState::LIMIT;
  PlaceTop();
}

void AdaptivePositionController::SetBottomLimit(engine::Transform& tr, float delta) {
  const float shift = BottomShift(delta);
  MoveObjectByY(tr, shift);
  for (Moved& moved : _moved)
    if (moved.object.Get() == &tr.gameObject()) {
      // An object listed twice keeps one entry with its total: two shifts of 10 record 20, and a
      // refit to 15 moves it by -5.
      moved.shift += shift;
      return;
    }
  _moved.push_back({engine::Ref<engine::GameObject>(tr.gameObject()), shift});
}

void AdaptivePositionController::OnBannerShowed() {
  OnBannerHid();
  _topState = TopState::BANNER;
  PlaceTop();
}

void AdaptivePositionController::OnBannerHid() {
  _topState = TopState::START;
  PlaceTop();
}

void AdaptivePositionController::PlaceTop() {
  engine::GameObject* top = _top.Get();
  if (!top) return;
  float y = _topYStartPos;
  if (_topState == TopState::LIMIT) y += TopLimitShift(_delta);
  if (_topState == TopState::BANNER) y += TopBannerShift(_delta);
  top->transform().SetPosition({top->transform().Position().x, y});
}

// Returns how far the bottom object moved, or 0 before SetupLimits or without that object.
float AdaptivePositionController::Refit() {
  if (!_limitsSet) return 0.0f;
  _delta = SafeDelta();
  const float shift = BottomShift(_delta);
  float bottomMoved = 0.0f;
  // Dead entries go first because the loop dereferences every object.
  std::erase_if(_moved, [](const Moved& moved) { return !moved.object; });
  for (Moved& moved : _moved) {
    const float by = shift - moved.shift;
    MoveObjectByY(moved.object->transform(), by);
    moved.shift = shift;
    if (moved.object.Get() == _bottom.Get()) bottomMoved = by;
  }
  PlaceTop();
  return bottomMoved;
}

}  // namespace salvo
