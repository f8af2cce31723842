#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "model/EBall.h"

namespace salvo {

// The particle effect spawned where a ball of one kind hits. The settings file describes the
// burst (preset, colour, count, ...); the scene builder turns that into `particleSystem`.
struct BallEffectData {
  EBall type = EBall::DEFAULT;
  engine::Template particleSystem;

  std::string effect;  // particle preset name
  engine::Color color = engine::Color::White();
  int count = 0;          // particles per burst
  float speed = 0.0f;     // initial particle speed, world units per second
  float lifetime = 0.0f;  // seconds
  float size = 0.0f;      // particle diameter, world units
};

}  // namespace salvo
