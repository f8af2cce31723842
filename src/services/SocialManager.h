#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace salvo {

// The social SDK: app events go through AnalyticsManager; deferred deep links arrive here.
// This platform has no SDK, so a deferred link can only be handed in by the scene set-up (a
// local file or argument) and is delivered once SocialInit has run.
class SocialManager : public engine::Component {
 public:
  engine::Event<const std::string&> OnDeepLink;

  void SocialInit();
  void SetDeferredDeepLink(std::string link) { _deferredLink = std::move(link); }
  bool IsInitialized() const { return _initialized; }

  void Update() override;

 private:
  std::string _deferredLink;
  bool _initialized = false;
};

}  // namespace salvo
