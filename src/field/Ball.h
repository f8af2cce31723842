#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "flow/Enums.h"

namespace salvo {

// A flying ball as the bricks see it: tagged "ball", with its kind. The ball's flight and
// return are the spawner's business and live with it.
class Ball : public engine::Component {
 public:
  EBall BallType() const { return _ballType; }
  void SetBallType(EBall ballType) { _ballType = ballType; }
  void DestroyBall() { scene().Destroy(&gameObject()); }

 private:
  EBall _ballType = EBall::DEFAULT;
};

}  // namespace salvo
