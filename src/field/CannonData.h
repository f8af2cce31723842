#pragma once

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "model/ECannon.h"

namespace salvo {

// How the cannon body looks and sits for one cannon type: made by the scene builder.
struct CannonData {
  ECannon type = ECannon::DEFAULT;
  const engine::Sprite* sprite = nullptr;
  engine::Color color = engine::Color::White();  // tint of the white procedural sprite
  engine::Vec2 position;                         // local position of the body
  float rotation = 0.0f;                         // local rotation, degrees
  engine::Vec2 scale{1.0f, 1.0f};                // local scale
  engine::Vec2 colliderOffset;
  float colliderRadius = 0.5f;
};

}  // namespace salvo
