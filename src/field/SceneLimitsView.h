#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace salvo {

// Switches the field's boundary objects (walls and top) on and off as one.
class SceneLimitsView : public engine::Component {
 public:
  void SetSceneLimits(engine::GameObject* sceneLimits) { _sceneLimits = sceneLimits; }
  engine::GameObject* SceneLimits() const { return _sceneLimits.Get(); }

  void SetActive(bool state);

 private:
  engine::Ref<engine::GameObject> _sceneLimits;
};

}  // namespace salvo
