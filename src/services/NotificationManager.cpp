/*
 * Reports the push token before any launch message, and passes later messages to foreground or
 * background handlers.
 */
#include "services/NotificationManager.h"

namespace salvo {

void NotificationManager::Init() {
  if (_pushToken.empty()) _pushToken = "local-push-token";
  OnTokenReceivedE(_pushToken);
  if (!_launchMessageToken.empty()) {
    // Copied and cleared before the event, so another Init does not deliver it again.
    std::string token = _launchMessageToken;
    _launchMessageToken.clear();
    OnNotificationOpenedInBackground(token);  // the app was started by the message
  }
}

void NotificationManager::Open(const std::string& messageToken, bool inForeground) {
  if (inForeground)
    OnNotificationOpenedInForeground(messageToken);
  else
    OnNotificationOpenedInBackground(messageToken);
}

}  // namespace salvo
