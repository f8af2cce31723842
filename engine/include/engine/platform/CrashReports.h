#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/CallbackGuard.h"

namespace engine {

// Crash reports: one small text file per failure of a callback, in the app's data folder, for
// the developer to find after the player's run. Each is created fresh (never overwriting one
// before it), readable by the user only, and holds the time, the app's version, the platform,
// the command line, where in the game it was (the level), where the failure came from and its
// message, the stack where it was caught (glibc's backtrace) and the log's last lines; no
// secret of the player's (the log masks its secrets). A run writes at most kMaxPerRun of them,
// so a callback that fails every frame cannot fill the disk.
class CrashReports {
 public:
  static constexpr int kMaxPerRun = 20;
  static constexpr int kLogLines = 20;
  static constexpr const char* kPrefix = "crash-";

  // What the program adds to each report; any part may be empty.
  struct Details {
    std::string platform;
    std::string commandLine;
    std::function<std::string()> place;                 // "level 4"
    std::function<std::vector<std::string>()> logTail;  // the log's last lines, oldest first
  };

  CrashReports(std::filesystem::path folder, std::string version, Details details = {});

  // Writes the report of `failure`; the file written, or empty when none was (the folder
  // cannot be written, or this run has written its share), with the reason in `error`.
  std::filesystem::path Write(const CallbackFailure& failure, std::string& error);

  // Makes `reports` the reporter of every callback failure from now on; a report that cannot
  // be written is said once through Diagnostics.
  static void Install(CrashReports reports);

 private:
  std::filesystem::path folder_;
  std::string version_;
  Details details_;
  int written_ = 0;
};

}  // namespace engine
