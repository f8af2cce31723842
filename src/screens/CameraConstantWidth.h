#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace salvo {

// Keeps the camera's view across aspect ratios: at `_widthOrHeight` 0 the design's width stays
// visible whatever the screen's shape, at 1 the camera's start size (its height) stays; between
// the two it blends. The engine's camera is orthographic, so only the size is set; the field of
// view is worked out as a perspective camera would need it.
class CameraConstantWidth : public engine::Component {
 public:
  CameraConstantWidth() : _defaultResolution{720.0f, 1280.0f}, _horizontalFov(120.0f) {}

  // Scene set-up.
  void SetCamera(engine::Camera* camera) { _camera = camera; }
  void SetWidthOrHeight(float widthOrHeight) { _widthOrHeight = widthOrHeight; }
  float WidthOrHeight() const { return _widthOrHeight; }

  // Sets the camera up again for the screen as it is now, from the start values, so that
  // fitting after a resize never adds to an earlier fit. Does nothing before Start.
  void Refit();

  // 2 atan(tan(hFov / 2) / aspectRatio), in degrees.
  static float CalcVerticalFov(float hFovInDeg, float aspectRatio);

  float InitialSize() const { return _initialSize; }
  float HorizontalFov() const { return _horizontalFov; }

  void Start() override;

 private:
  engine::Vec2 _defaultResolution;
  float _widthOrHeight = 0.0f;
  engine::Ref<engine::Camera> _camera;
  float _initialSize = 0.0f;
  float _targetAspect = 0.0f;
  float _initialFov = 60.0f;  // the orthographic camera has none; a perspective one's default
  float _horizontalFov;
  bool _started = false;
};

}  // namespace salvo
