#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Graphic;
class RectTransform;

// Base of the widgets the player presses. It tints its target graphic by state (normal,
// highlighted, pressed, disabled) and can shrink the element while pressed. Inactive, disabled
// or non-interactable widgets react to nothing.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  struct ColorBlock {
    Color normal = Color::White();
    Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  };

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool v);
  // Its own flag, every canvas group above it, and active and enabled.
  bool IsInteractable() const;
  Graphic* TargetGraphic() const { return target_.Get(); }
  void SetTargetGraphic(Graphic* g);
  const ColorBlock& Colors() const { return colors_; }
  void SetColors(const ColorBlock& colors) { colors_ = colors; }
  // Scale of the element while pressed (1: no change).
  float PressedScale() const { return pressedScale_; }
  void SetPressedScale(float s) { pressedScale_ = s; }
  bool IsPressed() const { return pressed_; }

  // The element's RectTransform (added when missing, so only for UI elements).
  RectTransform& rectTransform() const;

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 protected:
  // Shows the current state on the target graphic and the display scale.
  void RefreshState();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  bool hovered_ = false;
  Ref<Graphic> target_;
  ColorBlock colors_;
  float pressedScale_ = 1.0f;
};

}  // namespace engine
