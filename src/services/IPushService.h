#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/Event.h"

namespace salvo {

// A push message as the push-messaging service reports it: whether the player opened it from
// its notification, and its data (string to string; absent when the message carried none).
struct PushMessage {
  bool notificationOpened = false;
  std::optional<std::map<std::string, std::string>> data;
};

// The push-messaging service: the device's push token and the messages, reported on the main
// thread to whoever subscribed (never inside the call that subscribed).
class IPushService {
 public:
  using TokenHandler = engine::Event<const std::string&>::Fn;
  using MessageHandler = engine::Event<const PushMessage&>::Fn;

  virtual ~IPushService() = default;
  virtual void SubscribeTokenReceived(engine::HandlerId id, const engine::Object& owner,
                                      TokenHandler handler) = 0;
  virtual void UnsubscribeTokenReceived(engine::HandlerId id) = 0;
  virtual void SubscribeMessageReceived(engine::HandlerId id, const engine::Object& owner,
                                        MessageHandler handler) = 0;
  virtual void UnsubscribeMessageReceived(engine::HandlerId id) = 0;
};

}  // namespace salvo
