#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A push button: a press and a release on it (not a drag) runs its click listeners.
class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  void OnPointerClick(PointerEventData& data) override;
  // Clicks the button from code; does nothing while it cannot be interacted with.
  void Press();
};

}  // namespace engine
