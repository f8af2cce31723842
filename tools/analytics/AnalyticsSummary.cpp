/*
 * Tallies analytics events by name from line-based JSON logs. Summarise goes through the three
 * sinks and, for each one, hands its existing files in turn to CountFile, which adds to a map
 * shared by that sink's files. Warnings and torn lines gather in one Summary across all sinks. The
 * first file that cannot be read ends the whole run with its error, so no partial counts are
 * returned.
 */
#include "analytics/AnalyticsSummary.h"

#include <fstream>
#include <iterator>
#include <map>
#include <system_error>
#include <utility>

#include "engine/platform/AppendLog.h"
#include "services/AnalyticsSink.h"

namespace salvo::analytics {

namespace {

namespace fs = std::filesystem;

// Counts one file's events into `counts`.
engine::Result<void> CountFile(const fs::path& file, std::map<std::string, long long>& counts,
                               Summary& summary) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return engine::Error{file.string(), "", "not a file"};
  std::ifstream in(file, std::ios::binary);
  if (!in) return engine::Error{file.string(), "", "cannot be read"};
  std::string text;
  try {
    // These iterators read the stream's buffer directly, so a failure it throws arrives here as an
    // exception.
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    return engine::Error{file.string(), "", "cannot be read"};
  }
  if (in.bad()) return engine::Error{file.string(), "", "cannot be read"};
  std::size_t start = 0;
  int lineNumber = 0;
  while (start < text.size()) {
    // Blank and skipped lines count too, so the number in a warning matches the line in the file.
    ++lineNumber;
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      // Cut short by a kill: what a later run's writer cuts off too.
      ++summary.tornLines;
      break;
    }
    const std::string_view line(text.data() + start, end - start);
    start = end + 1;
    // With exceptions off, bad JSON gives a discarded value, which is_object() rejects below.
    nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    // The order matters: contains() guards the indexing, which would otherwise insert a null
    // member.
    if (event.is_object() && event.contains("event") && event["event"].is_string()) {
      ++counts[event["event"].get<std::string>()];
    } else {
      summary.warnings.push_back(file.string() + ": line " + std::to_string(lineNumber) +
                                 ": not an event; skipped");
    }
  }
  return {};
}

}  // namespace

engine::Result<Summary> Summarise(const fs::path& dataDir) {
  std::error_code ec;
  if (!fs::is_directory(dataDir, ec))
    return engine::Error{dataDir.string(), "", ec ? ec.message() : "not a folder"};
  Summary summary;
  summary.counts = nlohmann::ordered_json::object();
  for (const char* name : {AnalyticsSinks::AD_NETWORK_FILE, AnalyticsSinks::ANALYTICS_SERVICE_FILE,
                           AnalyticsSinks::SOCIAL_FILE}) {
    const fs::path current = dataDir / name;
    std::map<std::string, long long> counts;
    for (const fs::path& file : engine::AppendLog::Files(current, AnalyticsFileSink::KEPT_FILES)) {
      ec.clear();
      // A sink that has not rotated often enough lacks some of these files; that is no error.
      if (!fs::exists(file, ec)) continue;
      engine::Result<void> counted = CountFile(file, counts, summary);
      if (!counted.Ok()) return std::move(counted).Error();
    }
    nlohmann::ordered_json sink = nlohmann::ordered_json::object();
    // The map is sorted, so event names come out in alphabetical order whatever their order in the
    // logs.
    for (const auto& [event, count] : counts)
      sink[event] = count;
    summary.counts[current.stem().string()] = std::move(sink);
  }
  return summary;
}

}  // namespace salvo::analytics
