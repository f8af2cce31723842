/*
 * Turns the obstacle by an angle it accumulates itself, and destroys its object on contact with a
 * collider tagged sceneEnd.
 */
#include "field/DynamicObject.h"

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"

namespace salvo {

void DynamicObject::Update() {
  if (_speed <= 0.0f) return;
  const float delta = engine().time.DeltaTime() * _speed;
  // Speed 5 over 0.1 seconds changes the angle by 0.5.
  _rotz += _right ? delta : -delta;
  transform().SetRotation(_rotz);
}

void DynamicObject::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.gameObject().CompareTag("sceneEnd")) scene().Destroy(&gameObject());
}

}  // namespace salvo
