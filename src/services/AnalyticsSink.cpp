/*
 * Writes analytics events as JSON lines, with one log file for each service. OpenFiles builds the
 * three sinks, and LogEvent stamps an event with the time, has Line format it and appends the
 * result to the sink's log.
 */
#include "services/AnalyticsSink.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>

#include <nlohmann/json.hpp>

namespace salvo {

namespace {

// ISO-8601 in UTC with milliseconds, as the log writes its lines.
std::string Timestamp(std::chrono::system_clock::time_point time) {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
  // Rounds down for times before 1970, where integer division would round towards zero. For ms =
  // -1 this gives second -1 and, below, millisecond 999, which is 1969-12-31T23:59:59.999Z.
  std::time_t seconds = static_cast<std::time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
  const int millis = static_cast<int>(((ms % 1000) + 1000) % 1000);
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
  return text;
}

}  // namespace

AnalyticsFileSink::AnalyticsFileSink(std::filesystem::path file, Clock clock,
                                     engine::AppendLog::Limits limits)
    : _log(std::move(file), {}, limits), _clock(std::move(clock)) {}

void AnalyticsFileSink::LogEvent(std::string_view eventName, std::optional<float> value) {
  // Without a clock function the system time is used; passing one in makes the timestamps
  // predictable.
  _log.Append(Line(_clock ? _clock() : std::chrono::system_clock::now(), eventName, value));
}

std::string AnalyticsFileSink::Line(std::chrono::system_clock::time_point time,
                                    std::string_view eventName, std::optional<float> value) {
  // Built by hand around the library's string and number writing: a frame sends these.
  std::string line = "{\"time\":\"" + Timestamp(time) + "\",\"event\":";
  // The library's default handling throws on invalid UTF-8; `replace` writes a substitute
  // character. Quotes and line breaks in the name come out escaped, so an event stays on one line.
  line += nlohmann::json(std::string(eventName))
              .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  line += ",\"value\":";
  // JSON has no infinity or NaN: such a value is written as none.
  line += value && std::isfinite(*value) ? nlohmann::json(*value).dump() : "null";
  line += '}';
  return line;
}

std::shared_ptr<AnalyticsSinks> AnalyticsSinks::OpenFiles(const std::filesystem::path& dataDir,
                                                          AnalyticsFileSink::Clock clock) {
  auto sinks = std::make_shared<AnalyticsSinks>();
  // The three sinks get copies of the same clock but separate logs.
  sinks->adNetwork = std::make_shared<AnalyticsFileSink>(dataDir / AD_NETWORK_FILE, clock);
  sinks->analyticsService =
      std::make_shared<AnalyticsFileSink>(dataDir / ANALYTICS_SERVICE_FILE, clock);
  sinks->social = std::make_shared<AnalyticsFileSink>(dataDir / SOCIAL_FILE, clock);
  return sinks;
}

}  // namespace salvo
