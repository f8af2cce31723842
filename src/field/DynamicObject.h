#pragma once

#include "content/DynamicSource.h"
#include "engine/scene/Component.h"
#include "model/EDynamicType.h"

namespace salvo {

// A turning obstacle (mill or spinner). It turns itself at `Speed` degrees per second while the
// speed is positive; physic spinners have speed 0 and are turned by the balls through their
// hinge. It removes itself when the bottom line reaches it.
class DynamicObject : public engine::Component, public DynamicSource {
 public:
  static constexpr float DEFAULT_SPEED = 5.0f;

  EDynamicType DynamicType() const override { return _dynamicType; }
  void SetDynamicType(EDynamicType dynamicType) { _dynamicType = dynamicType; }
  float Speed() const override { return _speed; }
  void SetSpeed(float speed) { _speed = speed; }
  bool Right() const override { return _right; }
  void SetRight(bool right) { _right = right; }
  const engine::Transform& CapturedTransform() const override { return transform(); }
  float Rotz() const { return _rotz; }

  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  EDynamicType _dynamicType = EDynamicType::MILL;
  float _speed = DEFAULT_SPEED;
  bool _right = false;
  float _rotz = 0.0f;
};

}  // namespace salvo
