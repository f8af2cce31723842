#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "services/ISocialSdk.h"

namespace salvo {

// Starts the social SDK, which logs app activations and tells the links that opened the game:
// the app link and the deferred one, asked once it has initialised and again on each resume.
// Every answer raises OnDeepLink, an empty URL too.
class SocialManager : public engine::Component {
 public:
  engine::Event<const std::string&> OnDeepLink;

  // Scene set-up: the SDK (it outlives this component).
  void SetSdk(ISocialSdk* sdk) { _sdk = sdk; }

  void SocialInit();
  void OnInitComplete();
  void OnApplicationPause(bool paused) override;
  // A link from outside: longer than a launch value, it counts as none; otherwise it is made
  // valid text before anyone sees it.
  void DeepLinkCallback(const AppLinkResult& result);
  // The SDK has initialised (its app events are sent from then on).
  bool IsInitialized() const { return _sdk && _sdk->IsInitialized(); }

 private:
  void AskForLinks();

  ISocialSdk* _sdk = nullptr;
};

}  // namespace salvo
