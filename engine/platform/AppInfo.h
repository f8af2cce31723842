#pragma once

#include <string>

namespace engine {

// Facts about the running application and the machine it runs on.
class AppInfo {
 public:
  AppInfo();

  // The build's version (SALVO_VERSION).
  const std::string& Version() const { return version_; }
  // "linux".
  const std::string& Platform() const { return platform_; }
  // The address the app was opened with (--url); empty for a normal start.
  const std::string& AbsoluteURL() const { return absoluteUrl_; }
  void SetAbsoluteURL(std::string url) { absoluteUrl_ = std::move(url); }
  // From uname: the machine and the kernel, or a device profile's model when one is chosen.
  const std::string& DeviceModel() const { return deviceModel_; }
  void SetDeviceModel(std::string model) { deviceModel_ = std::move(model); }
  const std::string& OperatingSystem() const { return operatingSystem_; }

 private:
  std::string version_;
  std::string platform_;
  std::string absoluteUrl_;
  std::string deviceModel_;
  std::string operatingSystem_;
};

}  // namespace engine
