#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSequence.h"

namespace salvo {

// Teaches aiming: a hand swipes left and right while an aim arrow swings with it. It runs on
// real time so that it keeps moving while the game is frozen.
class AimHintView : public engine::Component {
 public:
  static constexpr float HAND_SWIPE = 21.0f;
  static constexpr float AIM_SWING = 30.0f;
  static constexpr float STEP_TIME = 0.5f;

  void Show();
  void Hide();
  // A second call while playing starts again from the pose of the first.
  void Play();
  // Stops the hint where it is.
  void End();
  bool IsPlaying() const { return _isPlaying; }

  // Template set-up.
  void SetContainer(engine::GameObject* container) { _container = container; }
  void SetAim(engine::Transform* aim) { _aim = aim; }
  void SetHand(engine::Transform* hand) { _hand = hand; }
  engine::GameObject* Container() const { return _container; }
  engine::Transform* Aim() const { return _aim; }
  engine::Transform* Hand() const { return _hand; }

 protected:
  void OnDisable() override;

 private:
  engine::GameObject* _container = nullptr;
  engine::Transform* _aim = nullptr;
  engine::Transform* _hand = nullptr;
  bool _isPlaying = false;
  engine::TweenSequence _aimSequence;
  engine::TweenSequence _handSequence;
  float _handStartX = 0.0f;
  float _aimStartAngle = 0.0f;
};

}  // namespace salvo
