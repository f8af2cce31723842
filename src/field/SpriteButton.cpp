/*
 * Runs the button's action on the press and tracks whether the pointer is over it. Entering sets
 * the flag, Update raises the over event while it holds, and leaving or disabling clears it.
 */
#include "field/SpriteButton.h"

namespace salvo {

void SpriteButton::OnPointerDown(engine::PointerEventData& data) {
  engine::Button::OnPointerDown(data);
  if (!IsInteractable()) return;
  onClick.Invoke();
  OnMouseDownE.Invoke(transform());
}

void SpriteButton::OnPointerClick(engine::PointerEventData&) {}

void SpriteButton::OnPointerEnter(engine::PointerEventData& data) {
  engine::Button::OnPointerEnter(data);
  _isOver = true;
}

void SpriteButton::OnPointerExit(engine::PointerEventData& data) {
  engine::Button::OnPointerExit(data);
  // An exit that follows OnDisable finds the flag cleared and raises no event.
  if (!_isOver) return;
  _isOver = false;
  OnMouseExitE.Invoke(transform());
}

void SpriteButton::Update() {
  if (_isOver) OnMouseOverE.Invoke(transform());
}

void SpriteButton::OnDisable() {
  engine::Button::OnDisable();
  _isOver = false;
}

}  // namespace salvo
