#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
class RectTransform;
}  // namespace engine

namespace salvo {

// An on/off switch: a knob that slides between two places and an ON or OFF caption. It does
// not flip itself; the screen reports the tap and is told the stored state back. A state of 1
// is on, anything else off.
class ToggleView : public engine::Component {
 public:
  static constexpr engine::Vec2 ON_POSITION{-54.0f, -8.0f};
  static constexpr engine::Vec2 OFF_POSITION{-147.0f, -8.0f};
  static constexpr float DURATION = 0.2f;

  // Scene set-up. The track is optional: its images take the on or off colour with the knob.
  void Setup(engine::RectTransform* knob, engine::Button* button, engine::Label* on,
             engine::Label* off);
  void SetTrack(engine::GameObject& track, engine::Color onColor, engine::Color offColor);

  engine::Button* Button() const { return _button.Get(); }
  // The state last set: 1 on, 0 off.
  int State() const { return _state; }

  void SetState(int state);
  void SetOn();
  void SetOff();
  void SetTogglePosition(int state, bool isAnimation);

 private:
  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Ref<engine::Button> _button;
  engine::Ref<engine::Label> _on;
  engine::Ref<engine::Label> _off;
  std::vector<engine::Ref<engine::Image>> _track;
  engine::Color _trackOn;
  engine::Color _trackOff;
  engine::TweenHandle _knobTween;
  engine::TweenHandle _trackTween;
  int _state = 1;
};

}  // namespace salvo
