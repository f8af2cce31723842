#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class GameObject;
class RectTransform;
class Slider;
}  // namespace engine

namespace salvo {

// The game screen's steps bar: the share of the step budget left, and three marks that show
// each star as lost once the steps left fall below its threshold.
class GameProgressBar : public engine::Component {
 public:
  // Scene set-up. The trail is optional: a lighter bar (stretched like the slider's fill) that
  // follows the value down over the fill time, so a step spent is seen leaving.
  void Setup(engine::Slider* slider, engine::GameObject* starPassive1,
             engine::GameObject* starPassive2, engine::GameObject* starPassive3);
  void SetTrail(engine::RectTransform* trail);
  float FillTime() const { return _fillTime; }
  void SetFillTime(float seconds) { _fillTime = seconds; }

  // After each shot starts: the bar shows the steps left at once; marks only come on.
  void Setup(int usedSteps, int totalSteps);
  // When a level starts or steps are granted: the bar shows the steps left, no mark is on.
  void Reset(int usedSteps, int totalSteps);

 private:
  float GetCurrentProgress(int used, int total);
  void ActivateTools(float progress);
  void SetValue(float value, bool animateTrail);
  static void ShowTrail(engine::RectTransform& trail, float value);

  engine::Ref<engine::GameObject> _starPassive1;
  engine::Ref<engine::GameObject> _starPassive2;
  engine::Ref<engine::GameObject> _starPassive3;
  engine::Ref<engine::Slider> _slider;
  engine::Ref<engine::RectTransform> _trail;
  float _fillTime = 2.0f;
  engine::TweenHandle _trailTween;
};

}  // namespace salvo
