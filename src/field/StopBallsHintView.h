#pragma once

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSequence.h"

namespace salvo {

// A hand pointing at the stop-balls button, which pulses, during a long shot. It runs on real
// time so that it keeps moving while the game is frozen.
class StopBallsHintView : public engine::Component {
 public:
  // Repeated calls restart the hint rather than stacking a second animation on it.
  void Show();
  void Hide();
  void Play();
  void End();
  bool IsPlaying() const { return _isPlaying; }

  // Template set-up.
  void SetContainer(engine::GameObject* container) { _container = container; }
  void SetButton(engine::Transform* button) { _button = button; }
  void SetHand(engine::Transform* hand) { _hand = hand; }
  engine::GameObject* Container() const { return _container; }
  engine::Transform* Button() const { return _button; }
  engine::Transform* Hand() const { return _hand; }
  engine::Vec2 ButtonLocalScale() const { return _buttonLocalScale; }
  engine::Vec2 HandLocalPosition() const { return _handLocalPosition; }

 protected:
  void OnDisable() override;

 private:
  static constexpr float HALF_PERIOD = 0.5f;
  static constexpr float HAND_RISE = 0.15f;
  static constexpr float BUTTON_GROW = 0.1f;

  engine::GameObject* _container = nullptr;
  engine::Transform* _button = nullptr;
  engine::Transform* _hand = nullptr;
  bool _isPlaying = false;
  engine::TweenSequence _handSequence;
  engine::TweenSequence _buttonSequence;
  const engine::Vec2 _buttonLocalScale{0.8f, 0.8f};
  const engine::Vec2 _handLocalPosition{0.0f, -0.2f};
};

}  // namespace salvo
