/*
 * Shows and hides a screen by activating its object; the activation callbacks then add and drop
 * the button listeners, so Open and Close never touch them directly.
 */
#include "screens/BaseView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace salvo {

void BaseView::Close() {
  SetActive(false);
}

void BaseView::Open() {
  _isClosing = false;
  SetActive(true);
}

void BaseView::SetActive(bool state) {
  gameObject().SetActive(state);
}

void BaseView::OnEnable() {
  _isClosing = false;
  AddListeners();
}

void BaseView::OnDisable() {
  RemoveListeners();
  _isClosing = false;
}

void BaseView::Listen(engine::Button& button, std::function<void()> action) {
  button.onClick.AddListener(*this, [this, action = std::move(action)] {
    if (_isClosing || !IsActiveAndEnabled()) return;
    if (action) action();
  });
  _listened.emplace_back(button);
}

void BaseView::RemoveListeners() {
  // Clears the button's whole listener list, including listeners added elsewhere; buttons already
  // destroyed are skipped.
  for (const engine::Ref<engine::Button>& button : _listened)
    if (button) button->onClick.RemoveAllListeners();
  _listened.clear();
}

}  // namespace salvo
