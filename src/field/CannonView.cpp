/*
 * Applies one cannon type's look and collider to the cannon's parts, and places the wrap that
 * carries the cannon sideways. Both methods that move the wrap end in PlaceLabel, because the
 * label's side depends on the wrap's local x. Part pointers are optional: a null one is skipped.
 */
#include "field/CannonView.h"

#include <cmath>
#include <string>

#include "engine/core/Math.h"

namespace salvo {

void CannonView::SetCannon(ECannon type) {
  const CannonData* data = nullptr;
  for (const CannonData& entry : _cannonData) {
    if (entry.type == type) {
      data = &entry;
      break;
    }
  }
  // Stored before the lookup result is tested, so Type() gives the requested type even when no
  // entry matched and the look stayed as it was.
  _eCannon = type;
  if (!data) return;  // every cannon type in use needs an entry
  if (_cannon) {
    engine::Transform& t = _cannon->transform();
    t.SetLocalPosition(data->position);
    t.SetLocalRotation(data->rotation);
    t.SetLocalScale(data->scale);
  }
  if (_cannonSpriteRenderer) {
    _cannonSpriteRenderer->SetSprite(data->sprite);
    _cannonSpriteRenderer->SetColor(data->color);
  }
  if (_cannonCircleCollider2D) {
    _cannonCircleCollider2D->SetOffset(data->colliderOffset);
    _cannonCircleCollider2D->SetRadius(data->colliderRadius);
  }
}

void CannonView::SetBallsCount(int value) {
  if (_ballsCount) _ballsCount->SetText("X" + std::to_string(value));
}

void CannonView::ResetCannonWrapPosition() {
  if (!_cannonWrap) return;
  engine::Transform& t = _cannonWrap->transform();
  t.SetLocalPosition({0.0f, t.LocalPosition().y});
  PlaceLabel();
}

void CannonView::SetBallPosition(engine::Vec2 ballDestroyedPosition) {
  if (!_cannonWrap) return;
  engine::Transform& t = _cannonWrap->transform();
  float x = engine::Clamp(ballDestroyedPosition.x, -BALL_SPAWN_RADIUS, BALL_SPAWN_RADIUS);
  t.SetPosition({x, t.Position().y});
  PlaceLabel();
}

void CannonView::PlaceLabel() {
  if (!_ballsCount) return;
  // Right of the middle the label goes to -0.3 and is right-aligned, so its text grows away from
  // the cannon; x = 0 counts as left.
  const bool onLeft = _cannonWrap && _cannonWrap->transform().LocalPosition().x > 0.0f;
  engine::Transform& t = _ballsCount->transform();
  t.SetLocalPosition({onLeft ? -LABEL_SIDE_OFFSET : LABEL_SIDE_OFFSET, t.LocalPosition().y});
  _ballsCount->SetAlignment(onLeft ? engine::TextAlign::Right : engine::TextAlign::Left);
}

float CannonView::BarrelAngle(float aimDegrees) {
  float a = std::remainder(aimDegrees, 360.0f);  // (-180, 180]
  // A downward aim snaps to the nearer horizontal and is then clamped: -100 becomes 180 and then
  // 172, -30 becomes 0 and then 8.
  if (a < 0.0f) a = a < -90.0f ? 180.0f : 0.0f;
  return engine::Clamp(a, BARREL_MIN_ANGLE, 180.0f - BARREL_MIN_ANGLE);
}

void CannonView::LateUpdate() {
  if (_aim && _barrel) _barrel->SetRotation(BarrelAngle(_aim->Rotation()));
}

}  // namespace salvo
