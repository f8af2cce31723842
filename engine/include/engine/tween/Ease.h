#pragma once

namespace engine {

// Shapes of a tween's progress over time. OutQuad is the default of every tween.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Eased progress for linear progress `t` in [0, 1] (clamped). Every ease maps 0 to 0 and 1 to 1;
// Back and Elastic overshoot in between.
float EaseValue(Ease ease, float t);

}  // namespace engine
