#include "services/SocialManager.h"

namespace salvo {

void SocialManager::SocialInit() {
  _initialized = true;
}

// The SDK answers later, never inside the call that started it.
void SocialManager::Update() {
  if (!_initialized || _deferredLink.empty()) return;
  std::string link = _deferredLink;
  _deferredLink.clear();
  OnDeepLink(link);
}

}  // namespace salvo
