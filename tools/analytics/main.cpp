// salvo-analytics: what the game sent to its analytics services, from a data folder.
//
//   salvo-analytics DIR
//
// Prints one JSON object: for each sink ("ad_network", "analytics_service", "social") the
// number of events of each name in DIR/analytics. A line a killed run left cut short is
// skipped; any other line that is not an event is skipped with a warning naming its file and
// line. Exit code 0, or 1 when the folder or a file cannot be read, 2 for a wrong command line.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "analytics/AnalyticsSummary.h"
#include "engine/platform/RunOptions.h"

namespace {

using engine::Flag;
using Takes = engine::Flag::Takes;

constexpr Flag kFlags[] = {
    {"--help", Takes::NOTHING, "", "print this list of flags and exit", ""},
};

std::string Usage() {
  return "usage: salvo-analytics DIR\n"
         "  DIR: a data folder of the game (salvo --data-dir DIR)\n"
         "flags:\n" +
         engine::FlagLines(kFlags);
}

int BadCommandLine(const std::string& why) {
  std::fprintf(stderr, "salvo-analytics: %s\n%s", why.c_str(), Usage().c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::printf("%s", Usage().c_str());
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("-")) return BadCommandLine("unknown flag " + std::string(arg));
    if (!folder.empty()) return BadCommandLine("one data folder only");
    folder = arg;
  }
  if (folder.empty()) return BadCommandLine("no data folder given");
  engine::Result<salvo::analytics::Summary> summary = salvo::analytics::Summarise(folder);
  if (!summary.Ok()) {
    std::fprintf(stderr, "salvo-analytics: %s\n", summary.Error().ToString().c_str());
    return 1;
  }
  for (const std::string& warning : summary->warnings)
    std::fprintf(stderr, "salvo-analytics: %s\n", warning.c_str());
  const std::string text =
      summary->counts.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::printf("%s\n", text.c_str());
  return 0;
}
