/*
 * Makes the install's push token on first need and hands the token and queued messages to
 * subscribers from Update. Subscribing only adds the handler and raises a flag, so no handler runs
 * inside a subscribe call. Messages wait in the queue until there has been a message subscriber.
 */
#include "services/LocalPushService.h"

#include <cstdio>
#include <random>

#include "progress/StorageController.h"

namespace salvo {

std::string LocalPushService::NewToken() {
  std::random_device random;
  std::string token;
  // Four draws of eight zero-padded hex digits make 32 characters; a draw of 255 gives 000000ff.
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
    token += part;
  }
  return token;
}

const std::string& LocalPushService::Token() {
  if (!_token.empty()) return _token;
  if (_storage) _token = _storage->PushToken();
  if (_token.empty()) {
    _token = NewToken();
    if (_storage) _storage->SetPushToken(_token);
  }
  return _token;
}

void LocalPushService::SubscribeTokenReceived(engine::HandlerId id, const engine::Object& owner,
                                              TokenHandler handler) {
  _tokenReceived.Add(id, owner, std::move(handler));
  _tokenWanted = true;
}

void LocalPushService::SubscribeMessageReceived(engine::HandlerId id, const engine::Object& owner,
                                                MessageHandler handler) {
  _messageReceived.Add(id, owner, std::move(handler));
  _messagesWanted = true;
}

void LocalPushService::Update() {
  if (_tokenWanted && !_tokenTold) {
    _tokenTold = true;
    _tokenReceived.Invoke(Token());
  }
  if (!_messagesWanted || _messages.empty()) return;
  std::vector<PushMessage> messages;
  // Emptied before the handlers run, so a message reported from a handler waits for the next
  // update.
  messages.swap(_messages);
  for (const PushMessage& message : messages)
    _messageReceived.Invoke(message);
}

}  // namespace salvo
