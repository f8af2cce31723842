/*
 * Records the camera's starting size once in Start, then derives each new size from that record
 * and the current aspect.
 */
#include "screens/CameraConstantWidth.h"

#include <cmath>

#include "engine/core/Math.h"

namespace salvo {

float CameraConstantWidth::CalcVerticalFov(float hFovInDeg, float aspectRatio) {
  const float hFovInRads = hFovInDeg * engine::kDeg2Rad;
  const float vFovInRads = 2.0f * std::atan(std::tan(hFovInRads / 2.0f) / aspectRatio);
  return vFovInRads * engine::kRad2Deg;
}

void CameraConstantWidth::Start() {
  engine::Camera* camera = _camera.Get();
  if (!camera) return;
  _initialSize = camera->OrthographicSize();
  _targetAspect = _defaultResolution.x / _defaultResolution.y;
  _horizontalFov = CalcVerticalFov(_initialFov, 1.0f / _targetAspect);
  _started = true;
  Refit();
}

void CameraConstantWidth::Refit() {
  engine::Camera* camera = _camera.Get();
  if (!_started || !camera) return;
  const float aspect = camera->Aspect();
  // Written as a negation so that NaN is turned away along with zero and negatives.
  if (!(aspect > 0.0f)) return;
  // Size 5 at aspect 0.45 gives 5 * 0.5625 / 0.45 = 6.25, and 6.25 * 0.45 equals the design's half
  // width, 2.8125.
  const float constantWidthSize = _initialSize * (_targetAspect / aspect);
  camera->SetOrthographicSize(constantWidthSize +
                              (_initialSize - constantWidthSize) * _widthOrHeight);
}

}  // namespace salvo
