#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace salvo {

// Sends the game's analytics events. This platform has none of the three services, so every
// event is kept in memory (in order, with the sink it went to) and written to the log.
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
  void Record(SentEvent event);

  std::vector<SentEvent> _sent;
};

}  // namespace salvo
