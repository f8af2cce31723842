/*
 * Counts frame time, not live particles, to decide when to destroy the object.
 */
#include "presentation/OneShotEffect.h"

#include "engine/Engine.h"

namespace salvo {

void OneShotEffect::Update() {
  _age += engine().time.DeltaTime();
  if (_age >= _lifetime) scene().Destroy(&gameObject());
}

}  // namespace salvo
