#pragma once

#include <vector>

#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "field/CannonData.h"

namespace salvo {

// The cannon on the bottom panel: its body per cannon type, the barrel that follows the aim,
// the balls-left label, and the sideways slide to where the first ball of the last shot came
// back.
class CannonView : public engine::Component {
 public:
  // Half-width within which the cannon follows the first returning ball.
  static constexpr float BALL_SPAWN_RADIUS = 2.0f;
  // The drawn barrel follows the aim but never dips closer to the floor than this (degrees
  // above the horizontal): an aim at the floor is refused, and the barrel shows the nearest
  // aim that is not.
  static constexpr float BARREL_MIN_ANGLE = 8.0f;
  // The label rides beside the cannon, on the side with more room, this far from its centre.
  static constexpr float LABEL_SIDE_OFFSET = 0.3f;

  // The barrel's angle for an aim angle (degrees, world): the aim itself in the upper half,
  // the nearest allowed angle otherwise.
  static float BarrelAngle(float aimDegrees);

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
  void SetBallsCountLabel(engine::TextRenderer* label) {
    _ballsCount = label;
    PlaceLabel();
  }
  // The aim's transform (it turns with the drag) and the drawn barrel's pivot that follows it.
  void SetBarrel(const engine::Transform* aim, engine::Transform* barrel) {
    _aim = aim;
    _barrel = barrel;
  }
  engine::Transform* Barrel() const { return _barrel; }
  void SetCannonData(std::vector<CannonData> data) { _cannonData = std::move(data); }
  engine::GameObject* CannonWrap() const { return _cannonWrap; }
  const engine::TextRenderer* BallsCountLabel() const { return _ballsCount; }

  void LateUpdate() override;

 private:
  // Puts the label on the side of the cannon that faces the middle of the field.
  void PlaceLabel();

  engine::GameObject* _cannonWrap = nullptr;
  engine::GameObject* _cannon = nullptr;
  engine::SpriteRenderer* _cannonSpriteRenderer = nullptr;
  engine::CircleCollider2D* _cannonCircleCollider2D = nullptr;
  engine::TextRenderer* _ballsCount = nullptr;
  std::vector<CannonData> _cannonData;
  ECannon _eCannon = ECannon::DEFAULT;
  const engine::Transform* _aim = nullptr;
  engine::Transform* _barrel = nullptr;
};

}  // namespace salvo
