#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/LaunchRequest.h"

namespace engine {

// Facts about the running application and the machine it runs on.
class AppInfo {
 public:
  AppInfo();

  // The build's version (SALVO_VERSION).
  const std::string& Version() const { return version_; }
  // The build's id (SALVO_BUILD_ID, such as a commit), empty when the build was given none.
  const std::string& BuildId() const { return buildId_; }
  // "linux".
  const std::string& Platform() const { return platform_; }
  // The address the app was opened with (--url); empty for a normal start.
  const std::string& AbsoluteURL() const { return absoluteUrl_; }
  void SetAbsoluteURL(std::string url) { absoluteUrl_ = std::move(url); }
  // The app is opened again while it runs (a later launch handed it its request): the address,
  // when the request has one, becomes the absolute URL, and the request's extras replace the
  // last ones, as a new launch intent does.
  void Open(LaunchRequest request);
  // The extra `name` of the last request the running app was opened with; null when none.
  const std::string* LaunchExtra(std::string_view name) const { return launch_.Extra(name); }
  // Counts the addresses the app was opened with while running (0 for the one it started
  // with): whoever answers "which link opened the app" tells each one once.
  int LinkRevision() const { return linkRevision_; }
  // Counts the times the running app was opened again (with a link or without).
  int OpenCount() const { return openCount_; }
  // From uname: the machine and the kernel, or a device profile's model when one is chosen.
  const std::string& DeviceModel() const { return deviceModel_; }
  void SetDeviceModel(std::string model) { deviceModel_ = std::move(model); }
  const std::string& OperatingSystem() const { return operatingSystem_; }
  // This machine for this game: 32 hex digits worked out from the machine's id
  // (/etc/machine-id) and the game's name, so it stays the same from run to run, differs from
  // game to game and does not give the machine's id away. Without a machine id it is made at
  // random for the run. Tests set their own.
  const std::string& DeviceUniqueIdentifier() const { return deviceUniqueIdentifier_; }
  void SetDeviceUniqueIdentifier(std::string id) { deviceUniqueIdentifier_ = std::move(id); }

 private:
  std::string version_;
  std::string buildId_;
  std::string platform_;
  std::string absoluteUrl_;
  LaunchRequest launch_;
  int linkRevision_ = 0;
  int openCount_ = 0;
  std::string deviceModel_;
  std::string operatingSystem_;
  std::string deviceUniqueIdentifier_;
};

}  // namespace engine
