#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "model/EBrickType.h"
#include "model/FieldGeometry.h"

namespace salvo {

// What a player sees of the field before a shot, and nothing more: the bricks with their
// kinds, places and numbers, the obstacles' blades and how fast they turn, the walls, the
// bottom line, the ball and the burst the cannon shows.
struct ShotField {
  struct Block {
    engine::Vec2 centre;
    engine::Vec2 half;   // half the collider's size
    float angle = 0.0f;  // degrees
    int number = 0;
    EBrickType type = EBrickType::DEFAULT;
  };
  struct Blade {
    engine::Vec2 centre;
    engine::Vec2 half;
    float angle = 0.0f;  // degrees, now
    float turn = 0.0f;   // degrees per second
  };
  std::vector<Block> bricks;
  std::vector<Blade> blades;
  float wallX = 2.376f;    // inner faces of the side walls at ±wallX
  float topY = 3.24f;      // inner face of the top
  float bottomY = -4.05f;  // balls below it have come back
  float ballRadius = 0.056f;
  float ballSpeed = 15.0f;
  float period = 0.03f;  // seconds between two balls of a burst
  int balls = 50;
  // Reach of the round explosion; the player sets it from the settings.
  float blockSize = static_cast<float>(FieldGeometry::MAX_BLOCK_SIZE);
};

// The predicted result of one shot.
struct ShotOutcome {
  std::vector<int> numbers;  // per brick of the field, after the shot; 0: broken
  int hits = 0;
  int broken = 0;
  bool cleared = false;
  float seconds = 0.0f;  // until the last ball was back or the field was clear
  // The first ball's first contact: its centre there, and the brick (-1: a wall or a blade).
  bool touched = false;
  engine::Vec2 firstTouch;
  int firstBrick = -1;
};

// Plays one shot on a copy of the field: the burst leaves `muzzle` at `degrees` (90 straight
// up), each ball flies at constant speed in fixed steps as the game's physics steps, bounces off
// walls, top, bricks and blades, and every brick contact counts one off its number; broken
// special bricks break their row, column or neighbours as in the game. Balls do not meet each
// other. Stops after `horizon` seconds.
ShotOutcome PredictShot(const ShotField& field, engine::Vec2 muzzle, float degrees, float horizon);

}  // namespace salvo
