#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/AnalyticsSink.h"

namespace salvo {

class SocialManager;

// Sends the game's analytics events to the three services: the ad network's analytics, the
// analytics service and the social SDK's app events (on this platform each is a file of the
// data folder, AnalyticsSinks). The social SDK takes nothing until SocialManager has
// initialised. Every call is also kept in memory, in order, for the game's tests and tools.
class AnalyticsManager : public engine::Component {
 public:
  enum class ESink { ALL, SOCIAL, ANALYTICS_SERVICE };

  struct SentEvent {
    ESink sink = ESink::ALL;
    std::string name;
    float value = 0.0f;
    bool hasValue = false;

    bool operator==(const SentEvent&) const = default;
  };

  // No sinks (none set): the events are only logged and kept.
  void SetSinks(std::shared_ptr<AnalyticsSinks> sinks) { _sinks = std::move(sinks); }
  // None: the social SDK is never initialised and takes nothing.
  void SetSocialManager(SocialManager* socialManager);

  // The fan-out to all three services.
  void SendEvent(const std::string& eventName);
  // The social SDK's app events only.
  void SendSocialEvent(const std::string& eventName, float value);
  void SendSocialEvent(const std::string& eventName);
  // The remote-configuration vendor's analytics only.
  void SendAnalyticsServiceEvent(const std::string& eventName);

  const std::vector<SentEvent>& Sent() const { return _sent; }
  // Names sent through SendEvent, in order.
  std::vector<std::string> EventNames() const;
  void ClearSent() { _sent.clear(); }

 private:
  void Social(const std::string& eventName, std::optional<float> value);

  std::shared_ptr<AnalyticsSinks> _sinks;
  engine::Ref<SocialManager> _socialManager;
  std::vector<SentEvent> _sent;
};

}  // namespace salvo
