#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/AppendLog.h"

namespace salvo {

// One analytics service as the game sees it: it takes an event name and, for the social SDK's
// app events, a value to sum.
class IAnalyticsSink {
 public:
  virtual ~IAnalyticsSink() = default;
  virtual void LogEvent(std::string_view eventName, std::optional<float> value) = 0;
};

// A service on this platform: each event is one JSON line,
//   {"time":"2027-01-04T10:38:35.123Z","event":"start_level","value":null}
// appended to a file of the data folder by a writer thread (engine::AppendLog), so sending
// never waits for the disk. Bytes that are not UTF-8 (a deep link is outside input) are
// written as U+FFFD.
class AnalyticsFileSink : public IAnalyticsSink {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // Each file is rotated at a megabyte, two older ones kept: a few hundred thousand events.
  static constexpr std::uintmax_t FILE_BYTES = 1u << 20;
  static constexpr int KEPT_FILES = 2;

  // `clock` empty: the system's.
  explicit AnalyticsFileSink(std::filesystem::path file, Clock clock = {},
                             engine::AppendLog::Limits limits = {FILE_BYTES, KEPT_FILES});

  void LogEvent(std::string_view eventName, std::optional<float> value) override;
  // Waits until every event so far is in the file (or dropped); true when none was dropped.
  bool Flush() { return _log.Flush(); }
  const engine::AppendLog& Log() const { return _log; }

  static std::string Line(std::chrono::system_clock::time_point time, std::string_view eventName,
                          std::optional<float> value);

 private:
  engine::AppendLog _log;
  Clock _clock;
};

// The three services' sinks. Shared by the scenes that send events (the loading scene's and
// the game scene's AnalyticsManager), so one file has one writer.
struct AnalyticsSinks {
  // The files in the data folder, and their order in AnalyticsManager::SendEvent.
  static constexpr const char* AD_NETWORK_FILE = "analytics/ad_network.jsonl";
  static constexpr const char* ANALYTICS_SERVICE_FILE = "analytics/analytics_service.jsonl";
  static constexpr const char* SOCIAL_FILE = "analytics/social.jsonl";

  std::shared_ptr<IAnalyticsSink> adNetwork;
  std::shared_ptr<IAnalyticsSink> analyticsService;
  std::shared_ptr<IAnalyticsSink> social;

  // The three files in `dataDir`.
  static std::shared_ptr<AnalyticsSinks> OpenFiles(const std::filesystem::path& dataDir,
                                                   AnalyticsFileSink::Clock clock = {});
};

}  // namespace salvo
