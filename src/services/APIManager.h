#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "services/ServiceCall.h"

namespace salvo {

// The backend client as the game scene uses it. This build talks to no backend: every call is
// kept in memory, in order, and written to the log, so nothing the game reports is lost from
// view and nothing waits on a network.
class APIManager : public engine::Component {
 public:
  engine::Event<const std::string&> OnAdvertisingIdE;

  void InitTokens();
  void SendStartLvl(const std::string& levelNumber);
  void SendLevelFinish(const std::string& levelNumber, const std::string& status);
  void SendFailType(const std::string& levelNumber, const std::string& failType);
  void SendEventOnContinue(const std::string& levelNumber, const std::string& failRestartType);
  void SendInterstitialShowed(const std::string& levelNumber, const std::string& placement);
  void SendEventPushOpen(const std::string& messageToken);
  void SendDeviceInfo(const std::string& pushToken);
  void SendEventSendAppTrack(const std::string& campaignId);

  const std::vector<ServiceCall>& Calls() const { return _calls; }
  void ClearCalls() { _calls.clear(); }

 private:
  void Record(ServiceCall call);

  std::vector<ServiceCall> _calls;
};

}  // namespace salvo
