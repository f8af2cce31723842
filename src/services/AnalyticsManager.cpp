/*
 * Sends event names to the analytics sinks and keeps a list of what was sent. Each send logs the
 * event, appends it to _sent and then calls the sinks that are set, so the list shows what the
 * game asked for, not what a service took. Anything for the social sink passes through Social,
 * which drops it until SocialManager is initialised.
 */
#include "services/AnalyticsManager.h"

#include <utility>

#include "services/SocialManager.h"
#include "util/Logger.h"

namespace salvo {

void AnalyticsManager::SetSocialManager(SocialManager* socialManager) {
  _socialManager = socialManager;
}

void AnalyticsManager::SendEvent(const std::string& eventName) {
  Logger::Info("Event ===> ", eventName);
  // The 0 is only a filler: hasValue false tells it apart from an event sent with a value of 0.
  _sent.push_back({ESink::ALL, eventName, 0.0f, false});
  if (_sinks && _sinks->adNetwork) _sinks->adNetwork->LogEvent(eventName, std::nullopt);
  if (_sinks && _sinks->analyticsService)
    _sinks->analyticsService->LogEvent(eventName, std::nullopt);
  Social(eventName, std::nullopt);
}

void AnalyticsManager::SendSocialEvent(const std::string& eventName, float value) {
  Logger::Info("Social event ===> ", eventName, " ", value);
  _sent.push_back({ESink::SOCIAL, eventName, value, true});
  Social(eventName, value);
}

void AnalyticsManager::SendSocialEvent(const std::string& eventName) {
  Logger::Info("Social event ===> ", eventName);
  _sent.push_back({ESink::SOCIAL, eventName, 0.0f, false});
  Social(eventName, std::nullopt);
}

void AnalyticsManager::SendAnalyticsServiceEvent(const std::string& eventName) {
  Logger::Info("Analytics service event ===> ", eventName);
  _sent.push_back({ESink::ANALYTICS_SERVICE, eventName, 0.0f, false});
  if (_sinks && _sinks->analyticsService)
    _sinks->analyticsService->LogEvent(eventName, std::nullopt);
}

std::vector<std::string> AnalyticsManager::EventNames() const {
  std::vector<std::string> names;
  // Events sent to a single service are passed over.
  for (const SentEvent& e : _sent)
    if (e.sink == ESink::ALL) names.push_back(e.name);
  return names;
}

// The SDK drops what it is given before it has started.
void AnalyticsManager::Social(const std::string& eventName, std::optional<float> value) {
  // A dropped event is not queued for later, though it is already in _sent.
  if (!_socialManager || !_socialManager->IsInitialized()) return;
  if (_sinks && _sinks->social) _sinks->social->LogEvent(eventName, value);
}

}  // namespace salvo
