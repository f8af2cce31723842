#pragma once

#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Template.h"
#include "field/BallData.h"

namespace salvo {

// What a flying ball and an aim dot share: a sprite picked from a table of looks by ball type.
class BaseBall : public engine::Component {
 public:
  EBall BallType() const { return _ballType; }

  // The first look of `type`, or null when the table has none (a set-up fault).
  const BallData* GetBall(EBall type) const;
  // Sprite (and tint, rim) of that look; the type is kept even when the look is missing.
  void SetBall(EBall type);

  // Template set-up.
  void SetBallTypes(std::vector<BallData> ballTypes) { _ballTypes = std::move(ballTypes); }
  void SetBallSpriteRenderer(engine::SpriteRenderer* renderer) { _ballSpriteRenderer = renderer; }
  // Optional second renderer drawn over the body for looks with a rim.
  void SetRimSpriteRenderer(engine::SpriteRenderer* renderer) { _rimSpriteRenderer = renderer; }
  engine::SpriteRenderer* BallSpriteRenderer() const { return _ballSpriteRenderer; }

 protected:
  // Applies the look's sprite, tint and rim.
  void ApplyLook(const BallData& data);

  EBall _ballType = EBall::DEFAULT;
  engine::SpriteRenderer* _ballSpriteRenderer = nullptr;
  engine::SpriteRenderer* _rimSpriteRenderer = nullptr;
  std::vector<BallData> _ballTypes;
};

}  // namespace salvo
