/*
 * Passes the push service's reports on to its own events and, on resume, looks for a message token
 * in the launch request. Both routes put a message token through the same size check and cleaning
 * before handlers see it. Once either has handled one, resumes stop looking; service reports are
 * still passed on.
 */
#include "services/NotificationManager.h"

#include "engine/Engine.h"
#include "engine/platform/LaunchRequest.h"
#include "util/Logger.h"

namespace salvo {

void NotificationManager::Init() {
  _isAndroid = true;
  (void)_isAndroid;
  // The flag keeps a repeated Init from subscribing twice; OnDestroy clears it.
  if (!_pushService || _subscribed) return;
  _subscribed = true;
  _pushService->SubscribeTokenReceived(
      engine::HandlerId::Member(this, &NotificationManager::OnTokenReceived), *this,
      [this](const std::string& token) { OnTokenReceived(token); });
  _pushService->SubscribeMessageReceived(
      engine::HandlerId::Member(this, &NotificationManager::OnMessageReceived), *this,
      [this](const PushMessage& message) { OnMessageReceived(message); });
}

void NotificationManager::OnTokenReceived(const std::string& token) {
  _pushToken = token;
  OnTokenReceivedE.Invoke(_pushToken);
}

bool NotificationManager::Accepted(const std::string& token, std::string& clean) {
  // The length is measured before cleaning, and a token of exactly the limit passes.
  if (token.size() > engine::LaunchRequest::kMaxValueBytes) {
    Logger::Warn("Push: a message token over ", engine::LaunchRequest::kMaxValueBytes,
                 " bytes ignored");
    return false;
  }
  clean = engine::LaunchRequest::Clean(token);
  return true;
}

void NotificationManager::OnMessageReceived(const PushMessage& message) {
  if (!message.notificationOpened || !message.data) return;
  auto member = message.data->find(MESSAGE_TOKEN);
  if (member == message.data->end()) return;
  std::string token;
  if (!Accepted(member->second, token)) return;
  OnNotificationOpenedInBackground.Invoke(token);
  _pushStage = 1;
}

void NotificationManager::OnApplicationPause(bool paused) {
  if (!paused && _pushStage == 0) ReadLaunchMessageToken();
}

void NotificationManager::ReadLaunchMessageToken() {
  const std::string* extra = engine().application.LaunchExtra(MESSAGE_TOKEN);
  if (!extra) return;  // the next resume looks again
  std::string token;
  if (!Accepted(*extra, token)) return;
  OnNotificationOpenedInForeground.Invoke(token);
  // Set only after an accepted token, so an overlong one, like a missing one, leaves the next
  // resume free to look.
  _pushStage = 2;
}

void NotificationManager::OnDestroy() {
  if (!_pushService || !_subscribed) return;
  // These ids must be built from the same members as in Init, or the handlers would stay
  // subscribed.
  _pushService->UnsubscribeTokenReceived(
      engine::HandlerId::Member(this, &NotificationManager::OnTokenReceived));
  _pushService->UnsubscribeMessageReceived(
      engine::HandlerId::Member(this, &NotificationManager::OnMessageReceived));
  _subscribed = false;
}

}  // namespace salvo
