#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "services/IPushService.h"

namespace salvo {

// Push notifications: the device's push token, and the message token of a notification that
// opened the game, either as the push service reports it or as the launch request carries it
// when the game comes back to the front. A push is handled once a run (`_pushStage`).
class NotificationManager : public engine::Component {
 public:
  // The data member, and the launch extra, that carry a message's token.
  static constexpr const char* MESSAGE_TOKEN = "message_token";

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

  // Scene set-up: the push-messaging service (it outlives this component's OnDestroy).
  void SetPushService(IPushService* service) { _pushService = service; }

  // Once at game start: subscribes to the service's token and message reports.
  void Init();
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const PushMessage& message);
  // On resume, while no push was handled yet, looks for a message token in the launch request.
  void OnApplicationPause(bool paused) override;
  void ReadLaunchMessageToken();
  void OnDestroy() override;

  // 0: no push handled in this run; 1: through the service's report; 2: through the launch.
  int PushStage() const { return _pushStage; }
  const std::string& PushToken() const { return _pushToken; }

 private:
  // A message token from outside, as text no longer than a launch value; false when it is
  // longer (then it is ignored, with one log line).
  static bool Accepted(const std::string& token, std::string& clean);

  engine::Event<const std::string&> OnTokenReceivedE;
  engine::Event<const std::string&> OnNotificationOpenedInBackground;
  engine::Event<const std::string&> OnNotificationOpenedInForeground;

  int _pushStage = 0;
  bool _isAndroid = false;  // set by Init, as on the phones; nothing reads it
  std::string _pushToken;
  IPushService* _pushService = nullptr;
  bool _subscribed = false;
};

}  // namespace salvo
