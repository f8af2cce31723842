#include "services/APIManager.h"

#include <utility>

#include "util/Logger.h"

namespace salvo {

void APIManager::InitTokens() {
  Record({"InitTokens", {}});
}

void APIManager::SendStartLvl(const std::string& levelNumber) {
  Record({"SendStartLvl", {levelNumber}});
}

void APIManager::SendLevelFinish(const std::string& levelNumber, const std::string& status) {
  Record({"SendLevelFinish", {levelNumber, status}});
}

void APIManager::SendFailType(const std::string& levelNumber, const std::string& failType) {
  Record({"SendFailType", {levelNumber, failType}});
}

void APIManager::SendEventOnContinue(const std::string& levelNumber,
                                     const std::string& failRestartType) {
  Record({"SendEventOnContinue", {levelNumber, failRestartType}});
}

void APIManager::SendInterstitialShowed(const std::string& levelNumber,
                                        const std::string& placement) {
  Record({"SendInterstitialShowed", {levelNumber, placement}});
}

void APIManager::SendEventPushOpen(const std::string& messageToken) {
  Record({"SendEventPushOpen", {messageToken}});
}

void APIManager::SendDeviceInfo(const std::string& pushToken) {
  Record({"SendDeviceInfo", {pushToken}});
}

void APIManager::SendEventSendAppTrack(const std::string& campaignId) {
  Record({"SendEventSendAppTrack", {campaignId}});
}

void APIManager::Record(ServiceCall call) {
  Logger::Log("API: " + call.ToString());
  _calls.push_back(std::move(call));
}

}  // namespace salvo
