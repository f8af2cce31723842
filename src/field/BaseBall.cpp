/*
 * Finds a ball type's look in the table and paints the body and rim renderers with it; a renderer
 * that was not set is skipped.
 */
#include "field/BaseBall.h"

#include "engine/scene/GameObject.h"

namespace salvo {

const BallData* BaseBall::GetBall(EBall type) const {
  for (const BallData& data : _ballTypes)
    if (data.type == type) return &data;
  return nullptr;
}

void BaseBall::SetBall(EBall type) {
  if (const BallData* data = GetBall(type)) ApplyLook(*data);
  _ballType = type;
}

void BaseBall::ApplyLook(const BallData& data) {
  if (_ballSpriteRenderer) {
    _ballSpriteRenderer->SetSprite(data.sprite);
    _ballSpriteRenderer->SetColor(data.color);
  }
  if (_rimSpriteRenderer) {
    bool rim = data.rimColor.a > 0.0f;
    _rimSpriteRenderer->SetEnabled(rim);
    // A hidden rim keeps its old tint, which the next rimmed look overwrites.
    if (rim) _rimSpriteRenderer->SetColor(data.rimColor);
  }
}

}  // namespace salvo
