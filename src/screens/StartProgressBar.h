#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Label;
class Slider;
}  // namespace engine

namespace salvo {

// The start screen's loading bar: a fake progress that climbs while the game scene loads, and
// direct writes for the final state.
class StartProgressBar : public engine::Component {
 public:
  // Scene set-up: the slider's range is 0..1.
  void Setup(engine::Slider* slider, engine::Label* progressValue);

  // Tweens the bar from where it is to full over `time` seconds; the label counts up to
  // `maxValue` percent.
  void StartLoading(float maxValue, float time);
  void SetSliderValue(float value);
  void SetProgressText(std::string text);

  // "{0}%" with maxValue × x rounded to a whole number, halves to even.
  static std::string FormatProgress(float maxValue, float x);

 private:
  engine::Ref<engine::Slider> _slider;
  engine::Ref<engine::Label> _progressValue;
  engine::TweenHandle _tween;
};

}  // namespace salvo
