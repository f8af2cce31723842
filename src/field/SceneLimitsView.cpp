/*
 * Passes the on/off state to the boundary object while it exists.
 */
#include "field/SceneLimitsView.h"

namespace salvo {

void SceneLimitsView::SetActive(bool state) {
  if (_sceneLimits) _sceneLimits->SetActive(state);
}

}  // namespace salvo
