#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "field/CannonData.h"

namespace salvo {

// The cannon on the bottom panel: its body per cannon type, the balls-left label, and the
// sideways slide to where the first ball of the last shot came back.
class CannonView : public engine::Component {
 public:
  // Half-width within which the cannon follows the first returning ball.
  static constexpr float BALL_SPAWN_RADIUS = 2.0f;

  void SetCannon(ECannon type);
  // "X50" for 50.
  void SetBallsCount(int value);
  void ResetCannonWrapPosition();
  void SetBallPosition(engine::Vec2 ballDestroyedPosition);
  ECannon Type() const { return _eCannon; }
  // The label's object (hidden while the bomb is loaded).
  engine::GameObject* BallsCount() const {
    return _ballsCount ? &_ballsCount->gameObject() : nullptr;
  }

  // Template set-up.
  void SetCannonWrap(engine::GameObject* wrap) { _cannonWrap = wrap; }
  void SetCannonBody(engine::GameObject* cannon) { _cannon = cannon; }
  void SetCannonSpriteRenderer(engine::SpriteRenderer* renderer) {
    _cannonSpriteRenderer = renderer;
  }
  void SetCannonCircleCollider(engine::CircleCollider2D* collider) {
    _cannonCircleCollider2D = collider;
  }
  void SetBallsCountLabel(engine::TextRenderer* label) { _ballsCount = label; }
  void SetCannonData(std::vector<CannonData> data) { _cannonData = std::move(data); }
  engine::GameObject* CannonWrap() const { return _cannonWrap; }
  const engine::TextRenderer* BallsCountLabel() const { return _ballsCount; }

 private:
  engine::GameObject* _cannonWrap = nullptr;
  engine::GameObject* _cannon = nullptr;
  engine::SpriteRenderer* _cannonSpriteRenderer = nullptr;
  engine::CircleCollider2D* _cannonCircleCollider2D = nullptr;
  engine::TextRenderer* _ballsCount = nullptr;
  std::vector<CannonData> _cannonData;
  ECannon _eCannon = ECannon::DEFAULT;
};

}  // namespace salvo
