#include "services/APIManager.h"

#include <array>
#include <string_view>
#include <utility>

#include "util/Logger.h"

namespace salvo {

namespace {

// What each call's arguments are, in order, for the log: the log names them and never shows
// their values, since some are tokens and campaign ids.
struct CallShape {
  std::string_view call;
  std::array<std::string_view, 2> args;  // an empty one: no such argument
};

constexpr CallShape kCallShapes[] = {
    {"SendStartLvl", {"levelNumber", ""}},
    {"SendLevelFinish", {"levelNumber", "status"}},
    {"SendFailType", {"levelNumber", "failType"}},
    {"SendEventOnContinue", {"levelNumber", "failRestartType"}},
    {"SendInterstitialShowed", {"levelNumber", "placement"}},
    {"SendEventPushOpen", {"messageToken", ""}},
    {"SendDeviceInfo", {"pushToken", ""}},
    {"SendEventSendAppTrack", {"campaignId", ""}},
};

// "API: SendDeviceInfo(pushToken)"; an argument without a known name is shown as "arg".
std::string Describe(const ServiceCall& call) {
  const CallShape* shape = nullptr;
  for (const CallShape& s : kCallShapes)
    if (s.call == call.name) shape = &s;
  std::string text = "API: " + call.name + "(";
  for (size_t i = 0; i < call.args.size(); ++i) {
    if (i) text += ", ";
    bool named = shape && i < shape->args.size() && !shape->args[i].empty();
    text += named ? shape->args[i] : std::string_view("arg");
  }
  return text + ")";
}

}  // namespace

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
  Logger::AddSecret(messageToken);
  Record({"SendEventPushOpen", {messageToken}});
}

void APIManager::SendDeviceInfo(const std::string& pushToken) {
  Logger::AddSecret(pushToken);
  Record({"SendDeviceInfo", {pushToken}});
}

void APIManager::SendEventSendAppTrack(const std::string& campaignId) {
  // The deep link it came in is reported to analytics next, whose log line shows it.
  Logger::AddSecret(campaignId);
  Record({"SendEventSendAppTrack", {campaignId}});
}

void APIManager::Record(ServiceCall call) {
  Logger::Log(Logger::Level::Info, [&] { return Describe(call); });
  _calls.push_back(std::move(call));
}

}  // namespace salvo
