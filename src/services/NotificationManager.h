#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace salvo {

// Push messages. This platform has no push service: Init makes a token once and reports it,
// and messages arrive as launch arguments ("message_token"), delivered through Open.
class NotificationManager : public engine::Component {
 public:
  // Handlers are skipped once `owner` is gone.
  using Handler = engine::Event<const std::string&>::Fn;

  void AddTokenReceived(engine::HandlerId id, const engine::Object& owner, Handler handler) {
    OnTokenReceivedE.Add(id, owner, std::move(handler));
  }
  void RemoveTokenReceived(engine::HandlerId id) { OnTokenReceivedE.Remove(id); }
  void AddNotificationOpenedInBackground(engine::HandlerId id, const engine::Object& owner,
                                         Handler handler) {
    OnNotificationOpenedInBackground.Add(id, owner, std::move(handler));
  }
  void RemoveNotificationOpenedInBackground(engine::HandlerId id) {
    OnNotificationOpenedInBackground.Remove(id);
  }
  void AddNotificationOpenedInForeground(engine::HandlerId id, const engine::Object& owner,
                                         Handler handler) {
    OnNotificationOpenedInForeground.Add(id, owner, std::move(handler));
  }
  void RemoveNotificationOpenedInForeground(engine::HandlerId id) {
    OnNotificationOpenedInForeground.Remove(id);
  }

  // Reports the token (made on first use) to the subscribers, then a message the app was
  // opened with, if any.
  void Init();
  // Scene set-up: the launch's message token (empty: none) and the token kept for this device.
  void SetLaunchMessageToken(std::string messageToken) {
    _launchMessageToken = std::move(messageToken);
  }
  void SetPushToken(std::string token) { _pushToken = std::move(token); }
  // A message opened while the game runs.
  void Open(const std::string& messageToken, bool inForeground);

  const std::string& PushToken() const { return _pushToken; }

 private:
  engine::Event<const std::string&> OnTokenReceivedE;
  engine::Event<const std::string&> OnNotificationOpenedInBackground;
  engine::Event<const std::string&> OnNotificationOpenedInForeground;

  std::string _pushToken;
  std::string _launchMessageToken;
};

}  // namespace salvo
