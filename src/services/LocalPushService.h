#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "services/IPushService.h"

namespace salvo {

class StorageController;

// The push-messaging service of this platform. There is no push server to register with, so
// the device's token is a random one made once per install and kept in the credential store;
// it is reported once a run, on the frame after something subscribes. Messages come from the
// launch (a message the game was started from, opened from its notification) or from Report;
// each is delivered once, on a later frame, to the message subscribers.
class LocalPushService : public engine::Component, public IPushService {
 public:
  void Setup(StorageController* storage) { _storage = storage; }
  // The token of this install, made and stored on first use (kept for the run when there is
  // no store).
  const std::string& Token();
  // A message for the app, delivered on a later frame.
  void Report(PushMessage message) { _messages.push_back(std::move(message)); }

  void SubscribeTokenReceived(engine::HandlerId id, const engine::Object& owner,
                              TokenHandler handler) override;
  void UnsubscribeTokenReceived(engine::HandlerId id) override { _tokenReceived.Remove(id); }
  void SubscribeMessageReceived(engine::HandlerId id, const engine::Object& owner,
                                MessageHandler handler) override;
  void UnsubscribeMessageReceived(engine::HandlerId id) override { _messageReceived.Remove(id); }

  void Update() override;

  // How many subscribe to each report (for tests).
  size_t TokenSubscribers() const { return _tokenReceived.Count(); }
  size_t MessageSubscribers() const { return _messageReceived.Count(); }

  // 32 hex digits from the system's random source.
  static std::string NewToken();

 private:
  StorageController* _storage = nullptr;
  std::string _token;
  engine::Event<const std::string&> _tokenReceived;
  engine::Event<const PushMessage&> _messageReceived;
  bool _tokenWanted = false;
  bool _tokenTold = false;
  bool _messagesWanted = false;
  std::vector<PushMessage> _messages;
};

}  // namespace salvo
