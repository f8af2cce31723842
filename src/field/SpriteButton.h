#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"

namespace salvo {

// A button on the play field: it sits on a world object with a 2-D collider and reacts to the
// press itself rather than to the click, so a tap between shots feels instant.
class SpriteButton : public engine::Button {
 public:
  engine::Event<engine::Transform&> OnMouseDownE;
  engine::Event<engine::Transform&> OnMouseOverE;
  engine::Event<engine::Transform&> OnMouseExitE;

  void OnPointerDown(engine::PointerEventData& data) override;
  // The press already ran the listeners; a click must not run them twice.
  void OnPointerClick(engine::PointerEventData& data) override;
  void OnPointerEnter(engine::PointerEventData& data) override;
  void OnPointerExit(engine::PointerEventData& data) override;

  void Update() override;
  void OnDisable() override;

  bool IsPointerOver() const { return _isOver; }

 private:
  bool _isOver = false;
};

}  // namespace salvo
