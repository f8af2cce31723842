/*
 * Turns each send call into one SentEvent marked with its sink, logs the name and appends the
 * event to a list that EventNames later filters.
 */
#include "services/AnalyticsManager.h"

#include <utility>

#include "util/Logger.h"

namespace salvo {

void AnalyticsManager::SendEvent(const std::string& eventName) {
  Record({ESink::ALL, eventName, 0.0f, false});
}

void AnalyticsManager::SendSocialEvent(const std::string& eventName, float value) {
  // The flag tells a value of 0 from none given.
  Record({ESink::SOCIAL, eventName, value, true});
}

void AnalyticsManager::SendSocialEvent(const std::string& eventName) {
  Record({ESink::SOCIAL, eventName, 0.0f, false});
}

void AnalyticsManager::SendAnalyticsServiceEvent(const std::string& eventName) {
  Record({ESink::ANALYTICS_SERVICE, eventName, 0.0f, false});
}

std::vector<std::string> AnalyticsManager::EventNames() const {
  std::vector<std::string> names;
  for (const SentEvent& e : _sent)
    if (e.sink == ESink::ALL) names.push_back(e.name);
  return names;
}

void AnalyticsManager::Record(SentEvent event) {
  // Logged before the move, which may leave the name empty.
  Logger::Info("Analytics: ", event.name);
  _sent.push_back(std::move(event));
}

}  // namespace salvo
