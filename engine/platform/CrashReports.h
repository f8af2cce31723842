#pragma once

#include <filesystem>
#include <string>

#include "engine/core/CallbackGuard.h"

namespace engine {

// Crash reports: one small text file per failure of a callback, in the app's data folder, for
// the developer to find after the player's run. Each is created fresh (never overwriting one
// before it), readable by the user only, and holds the time, the app's version, where the
// failure came from and its message; nothing else of the player's. A run writes at most
// kMaxPerRun of them, so a callback that fails every frame cannot fill the disk.
class CrashReports {
 public:
  static constexpr int kMaxPerRun = 20;
  static constexpr const char* kPrefix = "crash-";

  CrashReports(std::filesystem::path folder, std::string version);

  // Writes the report of `failure`; the file written, or empty when none was (the folder
  // cannot be written, or this run has written its share), with the reason in `error`.
  std::filesystem::path Write(const CallbackFailure& failure, std::string& error);

  // Makes `reports` the reporter of every callback failure from now on; a report that cannot
  // be written is said once through Diagnostics.
  static void Install(CrashReports reports);

 private:
  std::filesystem::path folder_;
  std::string version_;
  int written_ = 0;
};

}  // namespace engine
