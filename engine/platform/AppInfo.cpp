/*
 * Works out the build and machine facts once, at construction, hashing the machine's id into a
 * device identifier, and records each later reopening in counters that callers compare with the
 * value they last saw.
 */
#include "engine/platform/AppInfo.h"

#include <sys/utsname.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>

namespace engine {

namespace {

std::uint64_t Fnv1a64(const std::string& text) {
  // The unsigned cast keeps bytes above 0x7F from sign-extending into the high bits, and the
  // multiplication wraps modulo 2^64.
  std::uint64_t h = 14695981039346656037ull;
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

std::string MachineId() {
  for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream in(file);
    std::string id;
    // Reading a word drops the trailing newline; a missing file or an id under 16 characters moves
    // on to the next path.
    if (in >> id && id.size() >= 16) return id;
  }
  return {};
}

std::string DeviceId() {
  std::string machine = MachineId();
  if (machine.empty()) {
    std::random_device random;
    for (int i = 0; i < 4; ++i)
      machine += std::to_string(random());
  }
  // Two 64-bit hashes with different prefixes give 16 digits each; changing a prefix changes the
  // identifier on every machine.
  char text[40];
  std::snprintf(text, sizeof text, "%016llx%016llx",
                static_cast<unsigned long long>(Fnv1a64("salvo/device/a/" + machine)),
                static_cast<unsigned long long>(Fnv1a64("salvo/device/b/" + machine)));
  return text;
}

}  // namespace

#ifndef SALVO_BUILD_ID
#define SALVO_BUILD_ID ""
#endif

AppInfo::AppInfo() : version_(SALVO_VERSION), buildId_(SALVO_BUILD_ID), platform_("linux") {
  struct utsname u {};
  if (uname(&u) == 0) {
    deviceModel_ = u.machine;
    operatingSystem_ = std::string(u.sysname) + " " + u.release;
  } else {
    deviceModel_ = "unknown";
    operatingSystem_ = "Linux";
  }
  deviceUniqueIdentifier_ = DeviceId();
}

void AppInfo::Open(LaunchRequest request) {
  // A request without an address keeps the old one but still counts as an opening; the address is
  // copied before the move below empties the request.
  if (!request.url.empty()) {
    absoluteUrl_ = request.url;
    ++linkRevision_;
  }
  launch_ = std::move(request);
  ++openCount_;
}

}  // namespace engine
