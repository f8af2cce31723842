/*
 * Fills in the version and platform fixed at build time, then asks uname for machine and kernel,
 * with fallbacks.
 */
#include "engine/platform/AppInfo.h"

#include <sys/utsname.h>

namespace engine {

AppInfo::AppInfo() : version_(SALVO_VERSION), platform_("linux") {
  struct utsname u {};
  if (uname(&u) == 0) {
    deviceModel_ = u.machine;
    operatingSystem_ = std::string(u.sysname) + " " + u.release;
  } else {
    deviceModel_ = "unknown";
    operatingSystem_ = "Linux";
  }
}

}  // namespace engine
