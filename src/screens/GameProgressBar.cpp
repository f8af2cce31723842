#include "screens/GameProgressBar.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace salvo {

namespace {
// Below this share a capsule would only show its round caps as a dot: hide it.
constexpr float kEmpty = 0.02f;
}  // namespace

void GameProgressBar::Setup(engine::Slider* slider, engine::GameObject* starPassive1,
                            engine::GameObject* starPassive2, engine::GameObject* starPassive3) {
  _slider = slider;
  _starPassive1 = starPassive1;
  _starPassive2 = starPassive2;
  _starPassive3 = starPassive3;
}

void GameProgressBar::SetTrail(engine::RectTransform* trail) {
  _trail = trail;
}

void GameProgressBar::Setup(int usedSteps, int totalSteps) {
  SetValue(GetCurrentProgress(usedSteps, totalSteps), true);
}

void GameProgressBar::Reset(int usedSteps, int totalSteps) {
  const float progress = GetCurrentProgress(usedSteps, totalSteps);
  SetValue(progress, false);
  for (engine::GameObject* mark : {_starPassive1.Get(), _starPassive2.Get(), _starPassive3.Get()})
    if (mark) mark->SetActive(false);
  // A reset part-way (the steps a continue gives back) shows the stars its fill has already
  // lost: clearing them all would light three stars over a bar at the one-star mark.
  ActivateTools(progress);
}

// 3 steps used of 10 give 0.7. With 0 of 0 the division is NaN, which counts as a full bar and
// touches no mark.
float GameProgressBar::GetCurrentProgress(int used, int total) {
  float progress = 1.0f - static_cast<float>(used) / static_cast<float>(total);
  if (std::isnan(progress)) return 1.0f;
  ActivateTools(progress);
  return progress;
}

// The tests overlap on purpose, so marks add up as the share falls: 0.5 lights the third, 0.2 the
// second and third, 0 all three. Nothing is switched off here.
void GameProgressBar::ActivateTools(float progress) {
  auto on = [](const engine::Ref<engine::GameObject>& mark) {
    if (mark && !mark->ActiveSelf()) mark->SetActive(true);
  };
  if (progress <= 0.01f) on(_starPassive1);
  if (progress < 0.3f) on(_starPassive2);
  if (progress < 0.6f) on(_starPassive3);
}

// The right anchor is the value itself, so SetValue can later read the trail's present place back
// from AnchorMax.
void GameProgressBar::ShowTrail(engine::RectTransform& trail, float value) {
  trail.SetAnchors({0.0f, 0.0f}, {value, 1.0f});
  trail.gameObject().SetActive(value > kEmpty);
}

void GameProgressBar::SetValue(float value, bool animateTrail) {
  engine::Slider* slider = _slider.Get();
  if (!slider) return;
  slider->SetValue(value);
  if (engine::RectTransform* fill = slider->FillRect())
    fill->gameObject().SetActive(slider->NormalizedValue() > kEmpty);
  engine::RectTransform* trail = _trail.Get();
  if (!trail) return;
  // An older tween would go on writing the same anchors. Killed midway at 0.75, it leaves the
  // trail there, and a drop to 0.6 then runs from 0.75 without a jump.
  _trailTween.Kill();
  float to = slider->NormalizedValue();
  float from = trail->AnchorMax().x;
  // A trail at or behind the new value has nothing to show leaving, so it is put in place at once.
  if (!animateTrail || from <= to) {
    ShowTrail(*trail, to);
    return;
  }
  engine::Ref<engine::RectTransform> ref = trail;
  _trailTween = engine().tweens.Value(from, to, _fillTime, [ref](float x) {
    if (ref) ShowTrail(*ref, x);
  });
  _trailTween.SetEase(engine::Ease::InOutSine).SetLink(*trail);
}

}  // namespace salvo
