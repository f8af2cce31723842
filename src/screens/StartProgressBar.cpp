/*
 * Runs one tween from the slider's present value to 1 and writes the slider and the percent label
 * together on each step.
 */
#include "screens/StartProgressBar.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

namespace salvo {

void StartProgressBar::Setup(engine::Slider* slider, engine::Label* progressValue) {
  _slider = slider;
  _progressValue = progressValue;
}

void StartProgressBar::StartLoading(float maxValue, float time) {
  float from = _slider ? _slider->Value() : 0.0f;
  // The callback can outlive the component, so it tests this reference before use.
  engine::Ref<StartProgressBar> self = this;
  // An older tween would keep writing to the same slider.
  _tween.Kill();
  _tween = engine().tweens.Value(from, 1.0f, time, [self, maxValue](float x) {
    if (!self) return;
    self->SetSliderValue(x);
    self->SetProgressText(FormatProgress(maxValue, x));
  });
  _tween.SetLink(*this);
}

void StartProgressBar::SetSliderValue(float value) {
  if (_slider) _slider->SetValue(value);
}

void StartProgressBar::SetProgressText(std::string text) {
  if (_progressValue) _progressValue->SetText(std::move(text));
}

// With maxValue 45, x = 0.5 gives 22.5 and so "22%"; x = 1 gives "45%".
std::string StartProgressBar::FormatProgress(float maxValue, float x) {
  // nearbyint rounds in the default mode: to nearest, halves to even.
  long value = std::lrint(static_cast<double>(maxValue * x));
  return std::to_string(value) + "%";
}

}  // namespace salvo
