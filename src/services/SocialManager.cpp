/*
 * Passes the social SDK's links on to OnDeepLink: a completed initialisation and a resume both go
 * through AskForLinks, whose answers end in DeepLinkCallback.
 */
#include "services/SocialManager.h"

#include "engine/core/Ref.h"
#include "engine/platform/LaunchRequest.h"
#include "util/Logger.h"

namespace salvo {

void SocialManager::SocialInit() {
  if (!_sdk) return;
  if (_sdk->IsInitialized()) {
    _sdk->ActivateApp();
    return;
  }
  // The SDK outlives this component and may answer late, so the callback checks the reference
  // before using it.
  engine::Ref<SocialManager> self(this);
  _sdk->Init([self] {
    if (self) self->OnInitComplete();
  });
}

void SocialManager::OnInitComplete() {
  if (!_sdk) return;
  _sdk->ActivateApp();
  AskForLinks();
}

void SocialManager::OnApplicationPause(bool paused) {
  if (!paused && _sdk) AskForLinks();
}

void SocialManager::AskForLinks() {
  engine::Ref<SocialManager> self(this);
  auto answer = [self](const AppLinkResult& result) {
    if (self) self->DeepLinkCallback(result);
  };
  // Both requests share one handler, so a single round can raise OnDeepLink twice.
  _sdk->GetAppLink(answer);
  _sdk->FetchDeferredAppLinkData(answer);
}

void SocialManager::DeepLinkCallback(const AppLinkResult& result) {
  // Measured on the raw bytes, before Clean; a link of exactly the limit still passes.
  if (result.url.size() > engine::LaunchRequest::kMaxValueBytes) {
    Logger::Warn("Social: a link over ", engine::LaunchRequest::kMaxValueBytes,
                 " bytes taken as none");
    OnDeepLink.Invoke(std::string());
    return;
  }
  OnDeepLink.Invoke(engine::LaunchRequest::Clean(result.url));
}

}  // namespace salvo
