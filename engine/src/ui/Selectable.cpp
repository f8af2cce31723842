/*
 * Turns pointer events and the interactable state into a tint on a target graphic and a display
 * scale on the rect. The event handlers set pressed_ and hovered_, and RefreshState derives the
 * look from them, with disabled ahead of pressed and pressed ahead of hovered.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Selectable::Awake() {
  // No RectTransform is added here: a button may sit on a world object with a collider.
  if (!target_) target_ = gameObject().GetComponent<Graphic>();
}

RectTransform& Selectable::rectTransform() const {
  // Asking for the rect adds one to an object that has none; code that must not do so uses
  // GetComponent.
  return RectTransform::Of(gameObject());
}

void Selectable::SetInteractable(bool v) {
  interactable_ = v;
  if (!v) pressed_ = false;
  RefreshState();
}

bool Selectable::IsInteractable() const {
  if (!interactable_ || !IsActiveAndEnabled()) return false;
  // One enabled, non-interactable CanvasGroup on this object or an ancestor is enough to block it.
  for (const GameObject* o = &gameObject(); o; o = o->Parent()) {
    auto* group = o->GetComponent<CanvasGroup>();
    if (group && group->IsActiveAndEnabled() && !group->Interactable()) return false;
  }
  return true;
}

void Selectable::SetTargetGraphic(Graphic* g) {
  // The old graphic would otherwise keep its last state tint.
  if (Graphic* old = target_.Get(); old && old != g) old->SetTint(Color::White());
  target_ = g;
  RefreshState();
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  RefreshState();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
  RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  RefreshState();
}

void Selectable::OnEnable() {
  RefreshState();
}

void Selectable::OnDisable() {
  pressed_ = false;
  hovered_ = false;
  // Set directly, because RefreshState picks the disabled tint for a component that is not active
  // and enabled.
  if (Graphic* g = target_.Get()) g->SetTint(colors_.normal);
  if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->SetDisplayScale(1.0f);
}

void Selectable::LateUpdate() {
  // A CanvasGroup further up can change without notifying this object, so the state is checked
  // again each frame.
  RefreshState();
}

void Selectable::RefreshState() {
  bool interactable = IsInteractable();
  if (!interactable) pressed_ = false;
  Color tint = !interactable ? colors_.disabled
               : pressed_    ? colors_.pressed
               : hovered_    ? colors_.highlighted
                             : colors_.normal;
  if (Graphic* g = target_.Get()) g->SetTint(tint);
  if (auto* rt = gameObject().GetComponent<RectTransform>())
    rt->SetDisplayScale(pressed_ ? pressedScale_ : 1.0f);
}

}  // namespace engine
