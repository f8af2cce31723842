#pragma once

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "model/EBall.h"

namespace salvo {

// One look of a ball (and of the aim dots): made by the scene builder. Our sprites are white
// shapes, so the look carries their tint; a rim colour with alpha 0 means no rim.
struct BallData {
  EBall type = EBall::DEFAULT;
  const engine::Sprite* sprite = nullptr;
  float colliderRadius = 0.056f;
  engine::Color color = engine::Color::White();
  engine::Color rimColor = engine::Color::Clear();
};

}  // namespace salvo
